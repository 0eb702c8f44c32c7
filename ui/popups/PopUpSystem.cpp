/*
 * Answers where pop-ups are parented and which ones are registered, asking the window system
 * afresh on each call.
 */
#include "ui/popups/PopUpSystem.h"

#include "framework/Tolvar.h"
#include "ui/screens/StaticMainCanvas.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows::PopUp {

engine::RectTransform* PopUpSystem::safeAreaRectTransform() {
    auto* windowSystem = Core::Tolvar::GetSystem<WindowSystem>();
    auto* mainCanvas = windowSystem ? windowSystem->ForceGet<StaticMainCanvas>() : nullptr;
    // Null without a window system or canvas; Create then instantiates the pop-up with no parent.
    return mainCanvas ? mainCanvas->SafeAreaRectTransform() : nullptr;
}

std::vector<IPopUp*> PopUpSystem::popUps() const {
    std::vector<IPopUp*> found;
    if (auto* windowSystem = Core::Tolvar::FindSystem<WindowSystem>())
        for (const engine::Ref<IWindow>& window : windowSystem->Windows())
            if (auto* popUp = dynamic_cast<IPopUp*>(window.Get())) found.push_back(popUp);
    return found;
}

void PopUpSystem::HideAll(std::optional<float> delay, std::optional<float> duration) {
    // popUps() returns its own vector, so this loop does not walk the window system's list while
    // Disappear runs.
    for (IPopUp* popUp : popUps()) popUp->Disappear(delay, duration, false);
}

}  // namespace TolvarGames::Windows::PopUp
