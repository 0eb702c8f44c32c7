/*
 * Passes pointer events on to the game as input events, after converting their movement into the
 * canvas's reference pixels.
 */
#include "gameplay/road/InputListener.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"

namespace TolvarGames::GamePlay::Road {

float InputListener::ReferencePixelsPerScreenPixel() const {
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    if (!canvas) return 1;
    const auto* scaler = canvas->RootCanvas()->GetComponent<engine::CanvasScaler>();
    const float screenWidth = static_cast<float>(engine::Engine::Current().GetApplication().ScreenWidth());
    if (!scaler || !scaler->IsActiveAndEnabled() || scaler->referenceResolution.x <= 0 || screenWidth <= 0)
        return 1;
    // A reference width of 1080 on a screen 1440 pixels wide gives 0.75, so a 100 pixel drag
    // counts as 75.
    return scaler->referenceResolution.x / screenWidth;
}

void InputListener::Forward(const engine::PointerEventData& eventData) const {
    // The caller's event data is const, so a copy is scaled; the width's factor applies to both
    // axes.
    engine::PointerEventData measured = eventData;
    measured.delta = eventData.delta * ReferencePixelsPerScreenPixel();
    Events::EventManager::Send(Events::InputEvent::Create(measured));
}

}  // namespace TolvarGames::GamePlay::Road
