/*
 * Turns UI pointer callbacks into events, so the road controllers need no link to the canvas.
 */
#include "gameplay/road/InputListener.h"

#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"

namespace TolvarGames::GamePlay::Road {

void InputListener::Forward(const engine::PointerEventData& eventData) {
    Events::EventManager::Send(Events::InputEvent::Create(eventData));
}

}  // namespace TolvarGames::GamePlay::Road
