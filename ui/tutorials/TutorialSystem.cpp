/*
 * Looks up the parent and the live tutorials for ForceGet, afresh on each call, with nothing
 * cached.
 */
#include "ui/tutorials/TutorialSystem.h"

#include "ui/screens/StaticMainCanvas.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows::Tutorial {

engine::RectTransform* TutorialSystem::safeAreaRectTransform() {
    auto* mainCanvas = StaticMainCanvas::Main();
    // On null, ForceGet spawns the tutorial without a parent.
    return mainCanvas ? mainCanvas->SafeAreaRectTransform() : nullptr;
}

std::vector<IHandTutorial*> TutorialSystem::handTutorials() const {
    auto* windowSystem = Core::Tolvar::FindSystem<WindowSystem>();
    // Without a window system, ForceGet finds no tutorial to reuse.
    return windowSystem ? windowSystem->WindowsOf<IHandTutorial>() : std::vector<IHandTutorial*>();
}

}  // namespace TolvarGames::Windows::Tutorial
