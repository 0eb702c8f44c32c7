/*
 * Puts a level's template instance into the world and takes it out again, as the two content steps
 * that the base class's loading sequence awaits. The previous controller's unload runs first, then
 * this load. A load that cannot finish sets levelContentFailed, which ends the sequence before
 * LevelLoadedEvent.
 */
#include "flow/levels/DefaultLevelController.h"

#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "flow/levels/GamePlayPoolLocator.h"
#include "flow/levels/LevelDataSpawnController.h"

namespace TolvarGames::Levels {

void DefaultLevelController::Initialize() {
    BaseLevelController::Initialize();
    TakeFirstGameScene();
}

const std::vector<engine::Ref<LevelDataSpawnController>>& DefaultLevelController::spawnControllers() {
    if (!spawnControllersFound) {
        // A flag rather than a test for an empty list, so scenes without spawners are searched
        // just once; spawners created after that search are not picked up.
        spawnControllersFound = true;
        for (LevelDataSpawnController* controller : engine::FindObjectsOfType<LevelDataSpawnController>())
            _spawnControllers.emplace_back(controller);
    }
    return _spawnControllers;
}

void DefaultLevelController::DestroyLevelInstance() {
    if (levelInstance) engine::DestroyImmediate(levelInstance.Get());
    levelInstance.Reset();
}

engine::Routine DefaultLevelController::LoadLevelAssetsAndConfiguration() {
    // An instance still held here would otherwise stay in the scene beside the new one.
    DestroyLevelInstance();
    if (!currentLevel->HasLevelPrefab()) {
        engine::Log::Error("Level '" + currentLevel->ID() + "' names no level template; nothing to load.");
        levelContentFailed = true;
        co_return;
    }
    // The template is compiled now, the first time its level is played: a fault in it is the
    // level's failure to load, not the game's.
    std::shared_ptr<engine::Template> prefab;
    try {
        prefab = currentLevel->LevelPrefab();
    } catch (const engine::ContentError& error) {
        engine::Log::Error("Level '" + currentLevel->ID() + "' cannot be loaded: " + error.what());
        levelContentFailed = true;
        co_return;
    }
    levelInstance = engine::Engine::Current().Instantiate(*prefab);
    // Spawners run after the template is instantiated, so the level's objects already exist when
    // Spawn is called.
    for (const auto& spawner : spawnControllers())
        if (spawner) spawner->Spawn(*currentLevel);
    co_await engine::NextFrame{};
}

engine::Routine DefaultLevelController::UnLoadLevelAssetsAndConfiguration() {
    DestroyLevelInstance();
    for (const auto& spawner : spawnControllers())
        if (spawner) spawner->Desapwn();
    GamePlayPoolLocator::DespawnAll();
    co_await engine::NextFrame{};
}

}  // namespace TolvarGames::Levels
