/*
 * Turns the frame's pointer events into calls on handler components. Each frame Dispatch lays out
 * the canvases, then hands the events in order to Process, which keeps one PointerState per
 * pointer id. Down and Up hit-test through Raycast, which has Collect list the eligible graphics
 * in drawing order and searches that list from its end. Targets are the nearest objects at or
 * above the hit with a fitting handler, and Send makes the calls. Press and drag targets are
 * chosen at Down, may be replaced by PassPressBelow, and are dropped at Up.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

namespace {

// A component takes part simply by deriving from I. Disabled ones do not count, so FindHandler
// passes over an object whose handlers are all off and goes on to its ancestors.
template <class I>
bool HasHandler(const SceneObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.GetComponentAt(i);
        if (component->IsActiveAndEnabled() && dynamic_cast<I*>(component)) return true;
    }
    return false;
}

// The object itself or its nearest ancestor with an active handler of kind I.
template <class I>
SceneObject* FindHandler(SceneObject* object) {
    for (; object; object = object->Parent())
        if (HasHandler<I>(*object)) return object;
    return nullptr;
}

// Calls every active handler of kind I on the object; an exception is logged and ends that call only.
template <class I, class F>
void Send(SceneObject* object, F&& call) {
    // Callers pass FindHandler results and stored targets unchecked; null means there is nobody to
    // tell.
    if (!object) return;
    // The count is read anew on every turn, because a handler may add or remove components during
    // the loop.
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* component = object->GetComponentAt(i);
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<I*>(component)) {
            try {
                call(*handler);
            } catch (const std::exception& error) {
                Log::Error("pointer handler " + component->TypeName() + " on " + object->Name() + ": " +
                           error.what());
            }
            // A handler may have destroyed the object or changed its components.
            if (object->IsBeingDestroyed() || i >= object->ComponentCount()) return;
        }
    }
}

// Walks a canvas tree in drawing order, carrying the canvas groups' state down.
void CollectTree(SceneObject& object, const CanvasGroup::State& outer, Canvas* canvas,
                 std::vector<Graphic*>& out) {
    // An inactive object ends the walk for its whole subtree.
    if (!object.ActiveInHierarchy()) return;
    // One pass over the components, past the Transform that every object has first.
    const CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    for (size_t i = 1; i < object.ComponentCount() && !(group && graphic); ++i) {
        Component* component = object.GetComponentAt(i);
        if (!group) group = dynamic_cast<const CanvasGroup*>(component);
        if (!graphic) graphic = dynamic_cast<Graphic*>(component);
    }
    // The object's own group is folded in before its graphic is tested, so a group also gates the
    // graphic beside it.
    const CanvasGroup::State state = group ? group->Apply(outer) : outer;
    // A group below may ignore its parents, so the walk goes on under a group that does not block.
    if (graphic && state.blocksRaycasts && graphic->IsActiveAndEnabled() && graphic->raycastTarget)
        out.push_back(graphic);
    // A parent is listed before its children and siblings in order, so later entries are drawn
    // over earlier ones. Raycast and PassPressBelow rely on this when they search backwards.
    for (size_t i = 0; i < object.ChildCount(); ++i) CollectTree(*object.GetChild(i), state, canvas, out);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FramePhase::PointerDispatch, [this] { Dispatch(); });
}

EventSystem::~EventSystem() {
    // The hook captures `this`, so it must not outlive the system.
    engine_.RemoveFrameHook(hook_);
}

void EventSystem::Dispatch() {
    // Layout comes first so that hit tests see this frame's rectangles rather than the last
    // frame's.
    if (auto* registry = engine_.FindService<UiRegistry>()) registry->LayoutAll();
    for (const PointerEvent& event : engine_.GetInput().FrameEvents()) Process(event);
}

void EventSystem::Collect() {
    // Graphics of all root canvases, bottom-most first.
    candidates_.clear();
    auto* registry = engine_.FindService<UiRegistry>();
    if (!registry) return;
    registry->SortedRootCanvases(canvasScratch_);
    std::vector<Graphic*>& graphics = graphicScratch_;
    for (Canvas* canvas : canvasScratch_) {
        graphics.clear();
        CanvasGroup::State outside;
        // The walk starts at the canvas object, so groups on the objects above it have to be
        // resolved separately.
        if (SceneObject* parent = canvas->GetSceneObject()->Parent()) outside = CanvasGroup::Resolve(*parent);
        CollectTree(*canvas->GetSceneObject(), outside, canvas, graphics);
        for (Graphic* graphic : graphics) candidates_.push_back(Candidate{graphic, canvas});
    }
}

Graphic* EventSystem::Raycast(const Vec2& screen) {
    // Handlers may change the tree, so the candidates are gathered again for every event.
    Collect();
    for (auto it = candidates_.rbegin(); it != candidates_.rend(); ++it)
        if (it->graphic->ContainsScreenPoint(*it->canvas, screen)) return it->graphic;
    return nullptr;
}

bool EventSystem::PassPressBelow(PointerEventData& data, const SceneObject& holder) {
    // The list is gathered afresh, since it holds raw pointers and the handler that called may
    // already have changed the tree.
    Collect();
    Graphic* hit = nullptr;
    for (auto it = candidates_.rbegin(); it != candidates_.rend() && !hit; ++it) {
        const SceneObject* object = it->graphic->GetSceneObject();
        // Leaving out the holder's whole subtree keeps the press from coming back to the element
        // that gave it up.
        if (object == &holder || object->IsDescendantOf(&holder)) continue;
        if (it->graphic->ContainsScreenPoint(*it->canvas, data.pressPosition)) hit = it->graphic;
    }
    SceneObject* target = hit ? hit->GetSceneObject() : nullptr;
    SceneObject* press = FindHandler<IPointerDownHandler>(target);
    // `data` is written in place: when it is the pointer's own state, as handed out by Down, the
    // later Move and Up go to the new targets. Unlike Down there is no fallback to a click
    // handler, as no click can follow.
    data.pointerCurrent = target;
    data.pointerDrag = FindHandler<IDragHandler>(target);
    data.pointerPress = press;
    data.eligibleForClick = false;
    Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // A drag target alone counts as taking the press, even though no pointer down was sent to it.
    return press || data.pointerDrag;
}

// Entries are never removed, so an id that returns finds its last position, from which the next
// move's delta is measured.
EventSystem::PointerState& EventSystem::State(int pointerId) {
    for (PointerState& state : pointers_)
        if (state.data.pointerId == pointerId) return state;
    pointers_.emplace_back();
    pointers_.back().data.pointerId = pointerId;
    return pointers_.back();
}

// Null for an id never seen as well as for a pointer that is up.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
    for (const PointerState& state : pointers_)
        if (state.data.pointerId == pointerId && state.pressed) return &state.data;
    return nullptr;
}

void EventSystem::Process(const PointerEvent& event) {
    PointerState& state = State(event.pointerId);
    PointerEventData& data = state.data;
    switch (event.kind) {
        case PointerEvent::Kind::Down: {
            if (state.pressed) break;  // a second down without an up: the first press goes on
            state.pressed = true;
            data.position = event.position;
            data.pressPosition = event.position;
            data.delta = Vec2(0, 0);
            data.dragging = false;
            data.eligibleForClick = true;
            Graphic* hit = Raycast(event.position);
            SceneObject* target = hit ? hit->GetSceneObject() : nullptr;
            data.pointerCurrent = target;
            SceneObject* press = FindHandler<IPointerDownHandler>(target);
            data.pointerDrag = FindHandler<IDragHandler>(target);
            // An object that only handles clicks still becomes the press, so that Up can match the
            // release against it; it gets no pointer down.
            data.pointerPress = press ? press : FindHandler<IPointerClickHandler>(target);
            // Set before the handler runs, which may pass the press on (PassPressBelow).
            Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
            break;
        }
        case PointerEvent::Kind::Move: {
            // The delta must be taken before the position is overwritten. Moves without a press
            // also keep both up to date.
            data.delta = event.position - data.position;
            data.position = event.position;
            if (!state.pressed || !data.pointerDrag) break;
            if (!data.dragging) {
                // The distance is measured from the press, not from the last move. With a
                // threshold of 10 and a press at (100, 100), a move to (106, 107) is about 9.2
                // away and does nothing, while (106, 108) is exactly 10 and starts the drag.
                if (glm::length(data.position - data.pressPosition) < dragThreshold) break;
                data.dragging = true;
                data.eligibleForClick = false;  // a drag is not a tap
                Send<IBeginDragHandler>(data.pointerDrag.Get(),
                                        [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            }
            // A press on, say, a button inside a draggable list is released here and then cleared,
            // so Up does not send it a second pointer up.
            if (data.pointerPress && data.pointerPress != data.pointerDrag) {
                Send<IPointerUpHandler>(data.pointerPress.Get(),
                                        [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                data.pointerPress.Reset();
            }
            Send<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
            break;
        }
        case PointerEvent::Kind::Up: {
            if (!state.pressed) break;
            data.delta = event.position - data.position;
            data.position = event.position;
            // The release is hit-tested before any handler runs, so the click decision rests on
            // the tree as it was when the pointer came up.
            Graphic* hit = Raycast(event.position);
            SceneObject* target = hit ? hit->GetSceneObject() : nullptr;
            data.pointerCurrent = target;
            SceneObject* press = data.pointerPress.Get();
            Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // The release may land on another graphic than the press did, such as a label inside a
            // button, as long as the nearest click handler above it is the press object.
            if (press && data.eligibleForClick && FindHandler<IPointerClickHandler>(target) == press)
                Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
            if (data.dragging)
                Send<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
            // Cleared only after the handlers have run, so Pointer() still reports the press while
            // they do.
            state.pressed = false;
            data.dragging = false;
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            data.pointerDrag.Reset();
            break;
        }
    }
}

}  // namespace engine
