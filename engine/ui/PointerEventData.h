#pragma once
// What a pointer handler is told: where the pointer is, how it moved since the previous pointer
// update (x right, y up, screen pixels), where it was pressed, which pointer it is, and what it
// pressed, drags and hovers.
#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace engine {

class SceneObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<SceneObject> pointerPress;    // the object that took the press (down or click handler)
    Ref<SceneObject> pointerDrag;     // the object that takes the drag
    Ref<SceneObject> pointerCurrent;  // the graphic's object under the pointer at this event
};

}  // namespace engine
