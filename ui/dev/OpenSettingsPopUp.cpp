/*
 * Starts a routine on the first frame that waits out the authored delay, then shows the settings
 * pop-up if a pop-up system is found.
 */
#include "ui/dev/OpenSettingsPopUp.h"

#include "framework/Tolvar.h"
#include "ui/popups/PopUpSystem.h"
#include "ui/popups/SettingsPopUp.h"

namespace TolvarGames::Windows {

void OpenSettingsPopUp::OnFirstFrame() {
    StartRoutine(OpenLater());
}

engine::Routine OpenSettingsPopUp::OpenLater() {
    co_await engine::WaitSeconds{seconds};
    if (auto* popUps = Core::Tolvar::GetSystem<PopUp::PopUpSystem>()) popUps->Show<PopUp::SettingsPopUp>();
}

}  // namespace TolvarGames::Windows
