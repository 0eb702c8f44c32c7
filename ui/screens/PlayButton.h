#pragma once
// Loads the level the progression points at, once per enabling: put it beside the Button it
// listens to. A second press before the screen goes away does nothing.
#include "engine/core/Component.h"

namespace TolvarGames::Windows {

class PlayButton final : public engine::Component {
public:
    void _StartFirstLevel();

    void OnEnable() override;
    void OnDisable() override;

    bool canEnter = true;

private:
    int listener_ = 0;
};

}  // namespace TolvarGames::Windows
