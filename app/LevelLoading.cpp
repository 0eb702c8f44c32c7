/*
 * Turns the value of --level into a level the game can play. ResolveLevelPath finds the file a
 * typed value means, LoadLevelFile makes a LevelData of it, and PlayOnly hands that to the level
 * system; StartAt covers a value that is a catalogue id instead. OpenLevel goes round the level
 * system and puts a bare template into the game scene. A value that matches no file gives an empty
 * result with a reason, while a bad level file throws ContentError.
 */
#include "app/LevelLoading.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelSystem.h"

namespace puffrun {

namespace fs = std::filesystem;
using TolvarGames::Levels::LevelData;

namespace {
// `path` relative to `root` when it lies inside it; empty otherwise.
std::optional<std::string> InsideRoot(const fs::path& path, const fs::path& root) {
    // Both paths are made canonical first, so symlinks and ".." steps cannot make one folder look
    // like two. With the root /game/content, /game/content/levels/demo.json gives
    // levels/demo.json, while /game/other.json gives ../other.json, whose first step ".." marks it
    // as outside.
    std::error_code failed;
    const fs::path file = fs::weakly_canonical(path, failed);
    if (failed) return std::nullopt;
    const fs::path base = fs::weakly_canonical(root, failed);
    if (failed) return std::nullopt;
    const fs::path relative = file.lexically_relative(base);
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    return relative.generic_string();
}

// Takes templates only: a LevelData asset, which LoadLevelFile accepts, is refused here with a
// ContentError.
std::shared_ptr<engine::Template> LoadTemplate(engine::Engine& engine, const std::string& levelPath) {
    std::shared_ptr<engine::Asset> asset = engine.Content().LoadAsset(levelPath);
    auto level = std::dynamic_pointer_cast<engine::Template>(asset);
    if (!level)
        throw engine::ContentError(engine.Content().Normalize(levelPath), "",
                                   "a level must be a template ({\"template\": {...}}), this file holds " +
                                       engine::ContentDatabase::DescribeAsset(*asset));
    return level;
}
}  // namespace

std::optional<std::string> ResolveLevelPath(const std::string& value, const fs::path& contentRoot,
                                            std::string* error) {
    std::error_code failed;
    if (value.empty()) {
        *error = "--level needs a catalogue id, a level file or a content path such as levels/demo.json";
        return std::nullopt;
    }
    // The value as typed, relative to the working directory, is tried before the content root, so
    // a local file wins over a content file of the same name.
    if (fs::is_regular_file(value, failed)) {
        if (auto contentPath = InsideRoot(value, contentRoot)) return contentPath;
        // A file outside the root has no content path; the absolute form keeps its meaning
        // whatever the working directory is later.
        return fs::absolute(value, failed).generic_string();
    }
    if (fs::is_regular_file(contentRoot / value, failed)) return fs::path(value).generic_string();
    *error = "--level " + value + ": no such file, neither here nor under " + contentRoot.generic_string();
    return std::nullopt;
}

std::shared_ptr<LevelData> LoadLevelFile(engine::Engine& engine, const std::string& levelPath) {
    std::shared_ptr<engine::Asset> asset = engine.Content().LoadAsset(levelPath);
    if (auto level = std::dynamic_pointer_cast<LevelData>(asset)) {
        level->LevelPrefab();  // a level file chosen to play is read whole now: a fault stops the run here
        return level;
    }
    auto prefab = std::dynamic_pointer_cast<engine::Template>(asset);
    if (!prefab)
        throw engine::ContentError(engine.Content().Normalize(levelPath), "",
                                   "a level must be a template ({\"template\": {...}}) or a " +
                                       engine::TypeRegistry::NameOf<LevelData>() + ", this file holds " +
                                       engine::ContentDatabase::DescribeAsset(*asset));
    // This level is made in code and gets no asset path of its own, so LevelHotReload watches the
    // template's file instead.
    auto level = std::make_shared<LevelData>();
    level->id = engine.Content().Normalize(levelPath);
    level->levelPrefab = std::move(prefab);
    return level;
}

void PlayOnly(TolvarGames::Levels::LevelSystem& levels, std::shared_ptr<LevelData> level) {
    auto catalogue = std::make_shared<TolvarGames::Levels::AllLevels>();
    catalogue->Levels = {level, level};
    levels.allLeves = std::move(catalogue);
    levels.SetLevelIndex(1);
}

bool StartAt(TolvarGames::Levels::LevelSystem& levels, const std::string& id) {
    // An unknown id leaves a negative level number behind, so the number from before is put back
    // and a failed call changes nothing.
    const int before = levels.CurrentLevelNumber();
    levels.SetCurrentLevelNumberViaID(id);
    if (levels.CurrentLevelNumber() >= 0) return true;
    levels.SetLevelIndex(before);
    return false;
}

engine::SceneObject* OpenLevel(engine::Engine& engine, const std::string& levelPath) {
    // The template is read before the scene is opened, so a bad level file throws while the loaded
    // scenes are still as they were.
    std::shared_ptr<engine::Template> level = LoadTemplate(engine, levelPath);
    engine::Scene& game = engine.Scenes().LoadScene(kGameScene, engine::LoadSceneMode::Additive);
    engine.Scenes().SetActiveScene(game.Handle());
    return engine.Instantiate(*level);
}

}  // namespace puffrun
