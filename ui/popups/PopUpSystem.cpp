/*
 * Reaches pop-ups and their parent through the window system, looked up on each call.
 */
#include "ui/popups/PopUpSystem.h"

#include "framework/Tolvar.h"
#include "ui/screens/StaticMainCanvas.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows::PopUp {

engine::RectTransform* PopUpSystem::safeAreaRectTransform() {
    auto* mainCanvas = StaticMainCanvas::Main();
    return mainCanvas ? mainCanvas->SafeAreaRectTransform() : nullptr;
}

WindowSystem* PopUpSystem::Windows() {
    return Core::Tolvar::FindSystem<WindowSystem>();
}

std::vector<IPopUp*> PopUpSystem::popUps() const {
    WindowSystem* windows = Windows();
    return windows ? windows->WindowsOf<IPopUp>() : std::vector<IPopUp*>();
}

void PopUpSystem::HideAll(std::optional<float> delay, std::optional<float> duration) {
    // Walks the list returned by value, not the window system's own. The false leaves out the
    // deactivation at the end, since a pop-up destroys itself once gone.
    for (IPopUp* popUp : popUps()) popUp->Disappear(delay, duration, false);
}

}  // namespace TolvarGames::Windows::PopUp
