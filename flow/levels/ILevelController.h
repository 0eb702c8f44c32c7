#pragma once
#include "engine/core/Routine.h"

namespace TolvarGames::Levels {

class ILevel;

// What the level system needs of a level controller. The controllers are components on children of
// the level system's scene object, one per class.
class ILevelController {
public:
    virtual ~ILevelController() = default;
    // Loads `level`; `previousLevelController` (null at first, possibly this one) unloads what it
    // loaded before.
    virtual void LoadLevel(const ILevel* level, ILevelController* previousLevelController) = 0;
    virtual engine::Routine LoadLevelAssetsAndConfiguration() = 0;
    virtual engine::Routine UnLoadLevelAssetsAndConfiguration() = 0;
};

}  // namespace TolvarGames::Levels
