#pragma once
// Loads LevelData levels: one instance of the level's template in the active scene, plus whatever
// the scene's spawn managers add for it. Unloading destroys the instance, lets the spawn managers
// take their part away and returns every pooled gameplay instance to its pool.
#include <vector>

#include "engine/core/SceneObject.h"
#include "flow/levels/BaseLevelController.h"
#include "flow/levels/ISpawnManager.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelDataSpawnController.h"

namespace TolvarGames::Levels {

class DefaultLevelController final : public BaseLevelController<LevelData> {
public:
    void Initialize() override;
    engine::Routine LoadLevelAssetsAndConfiguration() override;
    engine::Routine UnLoadLevelAssetsAndConfiguration() override;

    // Every LevelDataSpawnController in the loaded scenes, found on first use.
    const std::vector<engine::Ref<LevelDataSpawnController>>& spawnControllers();
    engine::SceneObject* LevelInstance() const { return levelInstance.Get(); }

private:
    void DestroyLevelInstance();

    std::vector<engine::Ref<LevelDataSpawnController>> _spawnControllers;
    bool spawnControllersFound = false;
    engine::Ref<engine::SceneObject> levelInstance;
};

}  // namespace TolvarGames::Levels
