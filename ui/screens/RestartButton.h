#pragma once
// Loads the level the progression points at (the next one after a win, the same after a failure),
// once per enabling: put it beside the Button it listens to.
#include "engine/core/Component.h"
#include "flow/levels/ILevelSystem.h"

namespace TolvarGames::Windows {

class RestartButton final : public engine::Component {
public:
    void _RestartLevel();
    Levels::ILevelSystem* LevelSystem();

    void OnEnable() override;
    void OnDisable() override;

    bool canRestart = true;

private:
    Levels::ILevelSystem* _levelSystem = nullptr;
    engine::Ref<engine::Component> _levelSystemComponent;
    int listener_ = 0;
};

}  // namespace TolvarGames::Windows
