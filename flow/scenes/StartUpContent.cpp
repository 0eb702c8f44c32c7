#include "flow/scenes/StartUpContent.h"

#include <typeindex>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/SceneObject.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelSystem.h"
#include "flow/scenes/SceneSystem.h"
#include "framework/Tolvar.h"

namespace TolvarGames::Scenes {

namespace {

// A problem of a system's authored fields, at the entry of its object.
[[noreturn]] void FailAt(const engine::Component& system, const std::string& problem) {
    const engine::SourceLocation* source = system.GetSceneObject()->Source();
    if (!source) throw engine::ContentError(system.GetSceneObject()->Name(), "", problem);
    throw engine::ContentError(source->file, source->pointer, problem);
}

void LoadScenes(const SceneSystem& scenes, engine::ContentDatabase& content,
                std::vector<std::shared_ptr<engine::Asset>>& loaded) {
    // Permanent scenes outside the build are left out without a word; the others are loaded.
    for (const SceneReference& scene : scenes.permanentScenes)
        if (scenes.IsSceneValid(scene.ScenePath()) && !scenes.IsSceneOpen(scene.ScenePath()))
            loaded.push_back(content.Load<engine::SceneAsset>(scene.ScenePath()));
    if (scenes.GameScenes().empty()) FailAt(scenes, "the scene system lists no game scene to load levels into");
    const std::string& game = scenes.GameScenes().front().ScenePath();
    if (!scenes.IsSceneValid(game))
        FailAt(scenes, "the game scene \"" + game + "\" is not in the build list of project.json");
    if (!scenes.IsSceneOpen(game)) loaded.push_back(content.Load<engine::SceneAsset>(game));
}

void CheckFirstLevel(Levels::LevelSystem& levels) {
    const std::shared_ptr<Levels::BaseLevel> level = levels.LevelToLoad();
    if (!level) return;  // the level system says so itself, and loads nothing
    const std::string file = level->Path().empty() ? level->ID() : level->Path();
    const engine::TypeInfo* type = level->LevelControllerType();
    bool controlled = false;
    for (Levels::ILevelController* controller :
         levels.GetSceneObject()->GetComponentsInChildren<Levels::ILevelController>())
        controlled = controlled || (type && std::type_index(typeid(*controller)) == type->type);
    if (!controlled) {
        const engine::SourceLocation* source = levels.GetSceneObject()->Source();
        throw engine::ContentError(file, "/fields/levelControllerType",
                                   "no " + level->LevelControllerTypeName() + " under the level system" +
                                       (source ? " of " + source->file : std::string()) + " to load the level");
    }
    auto data = std::dynamic_pointer_cast<Levels::LevelData>(level);
    if (!data) return;
    if (!data->HasLevelPrefab())
        throw engine::ContentError(file, "/fields", "the level names no levelPrefab template to play");
    data->LevelPrefab();  // compiled now (only this level's): a fault in it stops the start
}

}  // namespace

std::vector<std::shared_ptr<engine::Asset>> LoadStartUpContent(engine::ContentDatabase& content) {
    std::vector<std::shared_ptr<engine::Asset>> loaded;
    auto* scenes = Core::Tolvar::FindSystem<SceneSystem>();
    if (scenes) LoadScenes(*scenes, content, loaded);
    // Levels are loaded when the scene system asks for the first one; without it (a dev scene that
    // drives the states itself) no level is loaded, and there is nothing to check.
    if (auto* levels = Core::Tolvar::FindSystem<Levels::LevelSystem>(); levels && scenes) CheckFirstLevel(*levels);
    return loaded;
}

}  // namespace TolvarGames::Scenes
