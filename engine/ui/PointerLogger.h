#pragma once
// Logs every pointer notification its object receives, with position and delta:
// "<prefix> drag at (412, 880) delta (6, -2)". For demos and checking input by hand; put it with a
// NonDrawingGraphic on an element that covers the area of interest.
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class PointerLogger : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
public:
    std::string prefix = "pointer";

    void OnPointerDown(PointerEventData& data) override { Write("down", data); }
    void OnPointerUp(PointerEventData& data) override { Write("up", data); }
    void OnBeginDrag(PointerEventData& data) override { Write("begin drag", data); }
    void OnDrag(PointerEventData& data) override { Write("drag", data); }
    void OnEndDrag(PointerEventData& data) override { Write("end drag", data); }

    static void DeclareFields(FieldSet<PointerLogger>& fields) {
        fields.Optional("prefix", &PointerLogger::prefix);
    }

private:
    void Write(const char* what, const PointerEventData& data);
};

}  // namespace engine
