/*
 * Gives UI tests a portrait screen, short ways to build canvases and graphics, and a component
 * that records the pointer notifications it receives. A test builds its tree, queues pointer
 * events and then runs a frame; after that it reads the recorded calls or the state of the
 * elements. Queued input has no effect before that frame, so checks have to come after it.
 */
#pragma once
// A headless engine with a 1080x1920 screen and helpers that build UI trees in code and feed
// pointer input through the host's input queue, as the desktop host does.
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"

namespace uitest {

using engine::PointerEvent;
using engine::Vec2;

// Writes down every notification with the delta it carried.
class PointerProbe : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    // The values are copied out of the event data, so a test can read them after the notification
    // is over.
    struct Call {
        std::string what;
        Vec2 delta;
        Vec2 position;
    };
    std::vector<Call> calls;
    // Gives just the kinds of the calls in the order they arrived, to compare a whole sequence at
    // once.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& c : calls) names.push_back(c.what);
        return names;
    }
    void OnPointerDown(engine::PointerEventData& d) override {
        calls.push_back({"down", d.delta, d.position});
    }
    void OnPointerUp(engine::PointerEventData& d) override { calls.push_back({"up", d.delta, d.position}); }
    void OnPointerClick(engine::PointerEventData& d) override {
        calls.push_back({"click", d.delta, d.position});
    }
    void OnBeginDrag(engine::PointerEventData& d) override {
        calls.push_back({"begin", d.delta, d.position});
    }
    void OnDrag(engine::PointerEventData& d) override { calls.push_back({"drag", d.delta, d.position}); }
    void OnEndDrag(engine::PointerEventData& d) override { calls.push_back({"end", d.delta, d.position}); }
};

class UiTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base goes first because the lines after it use the engine. The screen size puts the
        // centre at (540, 960), a point the tests write out as a number.
        EngineTest::SetUp();
        engine::RegisterUiTypes();
        engine->GetApplication().SetScreenSize(1080, 1920);
    }

    // An overlay canvas: canvas units are screen pixels.
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* object = engine::SceneObject::Create(name);
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A graphic of `size` centred at `centre` (pixels from the parent's centre).
    template <class G = engine::Graphic>
    G* MakeGraphic(const std::string& name, engine::SceneObject* parent, Vec2 centre, Vec2 size) {
        auto* object = engine::SceneObject::Create(name, parent);
        // Anchors and pivot keep their defaults, which is why the position counts from the
        // parent's centre.
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);
        return object->AddComponent<G>();
    }

    // Events keep the order in which they are queued. Tests with one pointer leave the id at 0;
    // different ids stand for separate pointers.
    void Queue(PointerEvent::Kind kind, Vec2 at, int id = 0) {
        engine->GetInput().Queue(PointerEvent{kind, id, at});
    }
    void Down(Vec2 at, int id = 0) { Queue(PointerEvent::Kind::Down, at, id); }
    void Move(Vec2 at, int id = 0) { Queue(PointerEvent::Kind::Move, at, id); }
    void Up(Vec2 at, int id = 0) { Queue(PointerEvent::Kind::Up, at, id); }
};

}  // namespace uitest
