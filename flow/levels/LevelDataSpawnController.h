#pragma once
// Base of a scene component that spawns part of a level's content when the default level controller
// puts a level in place, and takes it away when the level is unloaded.
#include "engine/core/Component.h"
#include "flow/levels/ISpawnManager.h"
#include "flow/levels/LevelData.h"

namespace TolvarGames::Levels {

class LevelDataSpawnController : public engine::Component, public ISpawnManager<LevelData> {
public:
    void Spawn(const LevelData& data) override = 0;
    void Desapwn() override = 0;
};

}  // namespace TolvarGames::Levels
