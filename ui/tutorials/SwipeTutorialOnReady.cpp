/*
 * Registers for the ready event on enable and unregisters on disable; each event takes the visible
 * swipe tutorial, or spawns one, and makes it appear.
 */
#include "ui/tutorials/SwipeTutorialOnReady.h"

#include "framework/events/EventManager.h"
#include "ui/tutorials/SwipeHandTutorial.h"
#include "ui/tutorials/TutorialSystem.h"
#include "ui/windows/IWindowExtentions.h"

namespace TolvarGames::Windows::Tutorial {

void SwipeTutorialOnReady::OnEnable() {
    Events::EventManager::RegisterHandler<&SwipeTutorialOnReady::OnGameReady>(this);
}

void SwipeTutorialOnReady::OnDisable() {
    Events::EventManager::UnregisterHandler<&SwipeTutorialOnReady::OnGameReady>(this);
}

void SwipeTutorialOnReady::OnGameReady(const Events::GameReadyEvent&) {
    // Show accepts null, which ForceGet returns when there is neither a template nor an earlier
    // tutorial.
    if (auto* tutorials = Core::Tolvar::GetSystem<TutorialSystem>())
        IWindowExtentions::Show(tutorials->ForceGet<SwipeHandTutorial>());
}

}  // namespace TolvarGames::Windows::Tutorial
