#pragma once
// Turns the host's pointer input (mouse or fingers) into UI notifications, in
// FramePhase::PointerDispatch, from Engine::GetInput().FrameEvents(). Code injects input through the
// same path with Engine::GetInput().Queue(...).
//
// Per pointer:
//   Down  hit-tests the graphics (top-most first: canvases in reverse drawing order, within a canvas
//         the last in hierarchy order first; graphics under a canvas group that does not block
//         raycasts are passed through) and sends pointer down; the object that took it is the press.
//   Move  while pressed: once the pointer is `dragThreshold` pixels from where it was pressed, begin
//         drag and then drag, and every later move drags. A drag rules out the click; one that
//         starts on another object than the press sends the press its pointer up at once.
//   Up    pointer up to the press; click when the release hits the same element as the press; end
//         drag when dragging.
// Every event's delta is the change since the previous event of that pointer (zero at the press).
// A pointer-down handler may pass its press on to what lies beneath it (PassPressBelow): a hint
// that goes away on touch hands the same touch, and the drag that follows, to the surface under it.
// Lives as Engine::Service<EventSystem>(); the first enabled canvas makes it.
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Engine;
class Canvas;
class Graphic;

class EventSystem final : public EngineService {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    float dragThreshold = 10;  // pixels

    // The top-most graphic that takes pointer input at a screen point; null when none does.
    Graphic* Raycast(const Vec2& screen);
    // Handles one pointer event now (the frame hook calls this for each of the frame's events).
    void Process(const PointerEvent& event);
    // Called from a pointer-down handler on `holder`: the press and the drag that follows go to the
    // top-most graphic under the press that is not `holder` or below it, which is sent pointer down
    // now. The press was not meant for that element, so its release is no click. Returns whether
    // something took it.
    bool PassPressBelow(PointerEventData& data, const SceneObject& holder);
    // Whether a pointer is down and over which object it was pressed.
    const PointerEventData* Pointer(int pointerId) const;

private:
    struct PointerState {
        bool pressed = false;
        PointerEventData data;
    };
    struct Candidate {
        Graphic* graphic;
        Canvas* canvas;
    };
    PointerState& State(int pointerId);
    void Collect();
    void Dispatch();

    Engine& engine_;
    int hook_ = 0;
    std::vector<PointerState> pointers_;
    std::vector<Canvas*> canvasScratch_;
    std::vector<Candidate> candidates_;
    std::vector<Graphic*> graphicScratch_;
};

}  // namespace engine
