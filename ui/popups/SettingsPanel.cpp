/*
 * Holds one click listener on the neighbouring button while the component is enabled, and turns a
 * press into showing the settings pop-up.
 */
#include "ui/popups/SettingsPanel.h"

#include "engine/ui/Button.h"
#include "framework/Tolvar.h"
#include "ui/popups/PopUpSystem.h"
#include "ui/popups/SettingsPopUp.h"
#include "ui/windows/IWindowExtentions.h"

namespace TolvarGames::Windows::PopUp {

void SettingsPanel::_OpenSettingsPopUp() {
    if (auto* popUps = Core::Tolvar::GetSystem<PopUpSystem>()) IWindowExtentions::Show(popUps->ForceGet<SettingsPopUp>());
}

void SettingsPanel::OnEnable() {
    if (auto* button = GetComponent<engine::Button>()) listener_ = button->onClick.AddListener([this] { _OpenSettingsPopUp(); });
}

void SettingsPanel::OnDisable() {
    // An id of 0 means nothing was attached, as when OnEnable found no button.
    if (auto* button = GetComponent<engine::Button>(); button && listener_) button->onClick.RemoveListener(listener_);
    listener_ = 0;
}

}  // namespace TolvarGames::Windows::PopUp
