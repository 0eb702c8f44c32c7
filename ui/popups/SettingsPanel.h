#pragma once
// The settings button: opens the settings pop-up on a press of the Button beside it.
//   {"type": "TolvarGames.Windows.PopUp.SettingsPanel"}
#include "engine/core/Component.h"

namespace TolvarGames::Windows::PopUp {

class SettingsPanel final : public engine::Component {
public:
    void _OpenSettingsPopUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    int listener_ = 0;
};

}  // namespace TolvarGames::Windows::PopUp
