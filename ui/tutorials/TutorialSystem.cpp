/*
 * Supplies the two lookups that spawning rests on: the parent for new tutorials and the tutorials
 * already registered as windows.
 */
#include "ui/tutorials/TutorialSystem.h"

#include "ui/screens/StaticMainCanvas.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows::Tutorial {

engine::RectTransform* TutorialSystem::safeAreaRectTransform() {
    auto* windowSystem = Core::Tolvar::GetSystem<WindowSystem>();
    auto* mainCanvas = windowSystem ? windowSystem->ForceGet<StaticMainCanvas>() : nullptr;
    return mainCanvas ? mainCanvas->SafeAreaRectTransform() : nullptr;
}

std::vector<IHandTutorial*> TutorialSystem::handTutorials() const {
    std::vector<IHandTutorial*> tutorials;
    // Nothing is stored here: the list is filtered from the window system on each call, and is
    // empty when that system is not found.
    if (auto* windowSystem = Core::Tolvar::FindSystem<WindowSystem>())
        for (const engine::Ref<IWindow>& window : windowSystem->Windows())
            if (auto* tutorial = dynamic_cast<IHandTutorial*>(window.Get())) tutorials.push_back(tutorial);
    return tutorials;
}

}  // namespace TolvarGames::Windows::Tutorial
