#pragma once
// Loads BonusLevelData levels: the loading sequence alone, with no content of its own.
#include "flow/levels/BaseLevelController.h"
#include "flow/levels/BonusLevelData.h"

namespace TolvarGames::Levels {

class BonusLevelController final : public BaseLevelController<BonusLevelData> {
public:
    void Initialize() override {
        BaseLevelController::Initialize();
        TakeFirstGameScene();
    }
};

}  // namespace TolvarGames::Levels
