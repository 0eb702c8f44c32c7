#include "ui/screens/FacePanelWobble.h"
#include "ui/screens/GameFailedWindow.h"
#include "ui/screens/GameWonWindow.h"

namespace TolvarGames::Windows {

// The wobble goes on after the screen is visible: the routine waits one frame, not for the wobble.
engine::Routine GameWonWindow::AppearProgress() {
    if (smileRectTransform) FacePanelWobble::Play(*smileRectTransform->GetTransform());
    co_await engine::NextFrame{};
}

engine::Routine GameFailedWindow::AppearProgress() {
    if (sadPanelRectTransform) FacePanelWobble::Play(*sadPanelRectTransform->GetTransform());
    co_await engine::NextFrame{};
}

}  // namespace TolvarGames::Windows
