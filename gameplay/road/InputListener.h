#pragma once
// Sits on the full-screen input surface (a NonDrawingGraphic on the game's canvas) and sends every
// pointer notification it receives as an InputEvent. Consumers read the delta's x.
//
// The delta is measured in the canvas's reference pixels (the screen's width scaled to the
// CanvasScaler's reference width), not in raw screen pixels: a drag across the same share of any
// screen steers the same, whatever the screen's size or density. Without a scaler it goes unchanged.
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

    // Reference pixels per screen pixel across the screen's width.
    float ReferencePixelsPerScreenPixel() const;

private:
    void Forward(const engine::PointerEventData& eventData) const;
};

}  // namespace TolvarGames::GamePlay::Road
