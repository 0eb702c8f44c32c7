#pragma once
// Sits on the full-screen input surface (a NonDrawingGraphic on the game's canvas) and sends every
// pointer notification it receives, unchanged, as an InputEvent. Consumers read the delta's x.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace TolvarGames::GamePlay::Road {

class InputListener : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    void OnBeginDrag(engine::PointerEventData& eventData) override { Forward(eventData); }
    void OnDrag(engine::PointerEventData& eventData) override { Forward(eventData); }
    void OnEndDrag(engine::PointerEventData& eventData) override { Forward(eventData); }
    void OnPointerDown(engine::PointerEventData& eventData) override { Forward(eventData); }
    void OnPointerUp(engine::PointerEventData& eventData) override { Forward(eventData); }

private:
    static void Forward(const engine::PointerEventData& eventData);
};

}  // namespace TolvarGames::GamePlay::Road
