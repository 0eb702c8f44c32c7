#pragma once
// Choosing the level a run starts with from the command line. `--level` names a catalogue id, or a
// level file: a template, or a level asset (LevelData). A file is played through the level system
// and its controllers like any catalogue level, from a catalogue that holds only it, so every win or
// retry loads it again.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
class SceneObject;
class Template;
}  // namespace engine

namespace TolvarGames::Levels {
class LevelData;
class LevelSystem;
}  // namespace TolvarGames::Levels

namespace puffrun {

// The scene that hosts the levels: cameras, light, the touch-input canvas.
inline constexpr const char* kGameScene = "scenes/Game.json";

// A --level value as the content database should name it, when it is a file. A file that exists
// on disk is taken as such; one under the content root becomes its content path
// ("levels/demo.json"), so that the cache knows it by one name. Otherwise the value is a content
// path, which must exist. Empty, with a one-line reason in `error`, when neither is found.
std::optional<std::string> ResolveLevelPath(const std::string& value, const std::filesystem::path& contentRoot,
                                            std::string* error);

// Reads a level file: a level asset as it is, a template as a default-controller level whose id is
// its path. Throws ContentError for a missing or malformed file, and for one that holds neither.
std::shared_ptr<TolvarGames::Levels::LevelData> LoadLevelFile(engine::Engine& engine, const std::string& levelPath);

// Makes the level system play `level` alone: its catalogue becomes that level twice (progression
// never returns to entry 0, so entry 1 is played again after every result) and entry 1 is next.
void PlayOnly(TolvarGames::Levels::LevelSystem& levels, std::shared_ptr<TolvarGames::Levels::LevelData> level);

// Makes the catalogue entry with this id the next level; false when the catalogue has none.
bool StartAt(TolvarGames::Levels::LevelSystem& levels, const std::string& id);

// Puts a level template straight into the game scene, without the level system: opens the game
// scene next to the loaded ones, makes it active and instantiates the level into it; returns the
// level's root. Gameplay tests use it to play a template on its own. Throws ContentError when the
// game scene or the level is bad.
engine::SceneObject* OpenLevel(engine::Engine& engine, const std::string& levelPath);

}  // namespace puffrun
