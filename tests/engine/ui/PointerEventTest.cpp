// The pointer event system: which graphic a press hits, the notifications and their deltas,
// clicks, and what canvas groups do to input.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAtlas.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Vec2;
using Strings = std::vector<std::string>;

namespace {

// Back covers x 440..640 and Front 490..690, both at y 860..1060. The point at x 580 is therefore
// in both and the one at x 460 in Back alone. Each graphic carries its own probe, so a test can
// tell which of them was notified.
class PointerEventTest : public uitest::UiTest {
protected:
    // Two overlapping 200x200 graphics on one canvas; "Back" is first in the hierarchy.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        back = MakeGraphic("Back", canvas->GetSceneObject(), Vec2(0, 0), Vec2(200, 200));
        front = MakeGraphic("Front", canvas->GetSceneObject(), Vec2(50, 0), Vec2(200, 200));
        backProbe = back->GetSceneObject()->AddComponent<uitest::PointerProbe>();
        frontProbe = front->GetSceneObject()->AddComponent<uitest::PointerProbe>();
    }
    // Screen points: the canvas centre is (540, 960).
    const Vec2 overlap{580, 960};
    const Vec2 backOnly{460, 960};
    engine::Canvas* canvas = nullptr;
    engine::Graphic* back = nullptr;
    engine::Graphic* front = nullptr;
    uitest::PointerProbe* backProbe = nullptr;
    uitest::PointerProbe* frontProbe = nullptr;
};

// Raycast is asked directly, with no pointer input and no frame between the changes, so a new
// sibling or sorting order must count at once.
TEST_F(PointerEventTest, TopMostGraphicIsHitFirst) {
    auto& events = engine->Service<engine::EventSystem>();
    EXPECT_EQ(events.Raycast(overlap), front);
    EXPECT_EQ(events.Raycast(backOnly), back);
    EXPECT_EQ(events.Raycast(Vec2(10, 10)), nullptr);

    // A later sibling draws over an earlier one; moving Back last puts it on top.
    back->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(events.Raycast(overlap), back);

    // A canvas of higher sorting order is above, wherever it sits in the scene.
    auto* overlay = MakeCanvas("Overlay", 5);
    // Top covers x 555..605, so it also contains the overlap point. At order 5 it wins; at -1 its
    // canvas drops below the first one and Back is hit again.
    auto* top = MakeGraphic("Top", overlay->GetSceneObject(), Vec2(40, 0), Vec2(50, 50));
    EXPECT_EQ(events.Raycast(overlap), top);
    overlay->SetSortingOrder(-1);
    EXPECT_EQ(events.Raycast(overlap), back);
}

// Three separate ways to take a graphic out of input: its flag, a disabled component and an
// inactive object. Each is undone before the next is tried, so each has to work by itself.
TEST_F(PointerEventTest, GraphicsThatTakeNoInputArePassedThrough) {
    auto& events = engine->Service<engine::EventSystem>();
    front->raycastTarget = false;
    EXPECT_EQ(events.Raycast(overlap), back);
    front->raycastTarget = true;
    front->SetEnabled(false);
    EXPECT_EQ(events.Raycast(overlap), back);
    front->SetEnabled(true);
    front->GetSceneObject()->SetActive(false);
    EXPECT_EQ(events.Raycast(overlap), back);
}

// Child covers x 565..615 and draws over its parent, so it is the hit while nothing holds input
// back. Raycast must look at the groups on the ancestors too, not just at the graphic's own
// object.
TEST_F(PointerEventTest, CanvasGroupThatDoesNotBlockLetsInputThroughItsWholeSubtree) {
    auto& events = engine->Service<engine::EventSystem>();
    // Front holds a child; a group on Front that does not block hides both from the pointer.
    auto* child = MakeGraphic("Child", front->GetSceneObject(), Vec2(0, 0), Vec2(50, 50));
    auto* group = front->GetSceneObject()->AddComponent<engine::CanvasGroup>();
    EXPECT_EQ(events.Raycast(overlap), child);
    group->blocksRaycasts = false;
    EXPECT_EQ(events.Raycast(overlap), back);
    // A disabled group counts for nothing.
    group->SetEnabled(false);
    EXPECT_EQ(events.Raycast(overlap), child);
    // A group above the canvas's own tree counts too, and a nested group cannot undo it.
    group->SetEnabled(true);
    group->blocksRaycasts = true;
    canvas->GetSceneObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(events.Raycast(overlap), nullptr);
    // Ignoring parents ends the walk up at Front's group, which blocks again, so the canvas's
    // group no longer reaches Front or Child.
    group->ignoreParentGroups = true;
    EXPECT_EQ(events.Raycast(overlap), child);
}

// The short move sends nothing, and the move that passes the threshold sends both begin and drag.
// Release sends up before end, and no click, because the press became a drag. The frame in the
// middle shows that a drag lasts from one frame to the next.
TEST_F(PointerEventTest, DragStartsAfterTheThresholdAndEveryEventCarriesItsDelta) {
    engine->Service<engine::EventSystem>().dragThreshold = 10;
    Down(overlap);
    Move(overlap + Vec2(4, 3));   // 5 px from the press: still a press
    Move(overlap + Vec2(12, 3));  // 12.4 px: the drag begins
    Frame();
    Move(overlap + Vec2(2, 10));
    Up(overlap + Vec2(2, 13));
    Frame();
    EXPECT_EQ(frontProbe->Names(), (Strings{"down", "begin", "drag", "drag", "up", "end"}));
    EXPECT_TRUE(backProbe->calls.empty());
    // A delta counts from the pointer's last position, not from the press. The drag begins 12 px
    // right of the press but carries (8, 0), from (4, 3) to (12, 3). The release moves from (2,
    // 10) to (2, 13), so up and end both carry (0, 3).
    const Vec2 deltas[] = {{0, 0}, {8, 0}, {8, 0}, {-10, 7}, {0, 3}, {0, 3}};
    for (size_t i = 0; i < frontProbe->calls.size(); ++i)
        EXPECT_EQ(frontProbe->calls[i].delta, deltas[i]) << frontProbe->calls[i].what;
    // The drag goes on outside the element: a drag belongs to the element it started on.
    EXPECT_EQ(frontProbe->calls[3].position, overlap + Vec2(2, 10));
}

// The first release is 22 px from the press and still clicks, as it hits the same element. In the
// last case the pointer is back on the press point, yet the move 320 px away has made it a drag,
// which rules out the click.
TEST_F(PointerEventTest, ClickOnlyWhenPressAndReleaseHitTheSameElement) {
    struct Case {
        const char* name;
        Vec2 release;
        bool moveFar;
        bool clicked;
    } cases[] = {
        {"release on the element", Vec2(600, 970), false, true},
        {"release on another element", Vec2(460, 960), false, false},
        {"release on nothing", Vec2(10, 10), false, false},
        {"dragged away and back", Vec2(580, 960), true, false},
    };
    for (const auto& c : cases) {
        // Front's calls are cleared for each case; Back's are kept, so the check after the loop
        // covers all the cases together.
        frontProbe->calls.clear();
        Down(overlap);
        if (c.moveFar) Move(Vec2(900, 960));
        Up(c.release);
        Frame();
        Strings names = frontProbe->Names();
        bool clicked = std::find(names.begin(), names.end(), "click") != names.end();
        EXPECT_EQ(clicked, c.clicked) << c.name;
        EXPECT_EQ(names.front(), "down") << c.name;
    }
    EXPECT_TRUE(backProbe->calls.empty());
}

// The two pointers are interleaved within one frame. Pointer 1 moves 30 px and ends as a drag
// without a click, while pointer 2 stays still and clicks. Press or drag state shared between them
// would spoil one of the sequences.
TEST_F(PointerEventTest, PointersAreTrackedApart) {
    Down(overlap, 1);
    Down(backOnly, 2);
    Move(overlap + Vec2(30, 0), 1);
    Up(overlap + Vec2(30, 0), 1);
    Up(backOnly, 2);
    Frame();
    EXPECT_EQ(frontProbe->Names(), (Strings{"down", "begin", "drag", "up", "end"}));
    EXPECT_EQ(backProbe->Names(), (Strings{"down", "up", "click"}));
}

// Icon covers x 570..610 and is on top at the overlap point, so it is the graphic hit. The click
// arrives as well, so press and release are matched although the graphic hit has no handler
// itself.
TEST_F(PointerEventTest, NotificationsGoToTheNearestAncestorWithAHandler) {
    // A graphic without handlers inside Front: its presses reach Front's probe.
    MakeGraphic("Icon", front->GetSceneObject(), Vec2(0, 0), Vec2(40, 40));
    Down(overlap);
    Up(overlap);
    Frame();
    EXPECT_EQ(frontProbe->Names(), (Strings{"down", "up", "click"}));
}

// A hint that goes away on touch: it takes the press, then passes it on to what lies beneath it.
class PassesPressBelow : public engine::Component, public engine::IPointerDownHandler {
public:
    void OnPointerDown(engine::PointerEventData& data) override {
        passed = engine::Engine::Current().Service<engine::EventSystem>().PassPressBelow(data, *GetSceneObject());
    }
    bool passed = false;
};

TEST_F(PointerEventTest, APassedPressAndItsDragGoToTheElementBeneathWithoutAClick) {
    // Front's own child covers the press point too: it belongs to the one passing, so it is skipped.
    MakeGraphic("FrontChild", front->GetSceneObject(), Vec2(0, 0), Vec2(100, 100));
    frontProbe->SetEnabled(false);
    auto* passer = front->GetSceneObject()->AddComponent<PassesPressBelow>();
    struct Case {
        const char* name;
        bool drag;
        Strings heard;
    } cases[] = {
        {"tap", false, {"down", "up"}},
        {"swipe", true, {"down", "begin", "drag", "drag", "up", "end"}},
    };
    for (const auto& c : cases) {
        backProbe->calls.clear();
        Down(overlap);
        Frame();
        if (c.drag) {
            Move(overlap + Vec2(15, 0));
            Move(overlap + Vec2(30, 0));
        }
        Up(c.drag ? overlap + Vec2(30, 0) : overlap);
        Frame();
        EXPECT_TRUE(passer->passed) << c.name;
        EXPECT_EQ(backProbe->Names(), c.heard) << c.name;
    }
    // Nothing beneath: the press stays with no one and nothing breaks.
    backProbe->calls.clear();
    passer->passed = true;
    Down(Vec2(680, 960));  // on Front only
    Up(Vec2(680, 960));
    Frame();
    EXPECT_FALSE(passer->passed);
    EXPECT_TRUE(backProbe->calls.empty());
}

class ControlsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        image = MakeGraphic<engine::Image>("Button", canvas->GetSceneObject(), Vec2(0, 0), Vec2(300, 100));
        button = image->GetSceneObject()->AddComponent<engine::Button>();
        // The listener counts into the fixture, so a click shows up in `clicks` once the frame
        // that handles the input has run.
        button->onClick.AddListener([this] { ++clicks; });
    }
    // Press and release are queued together and handled in a single frame, at the centre of the
    // screen, which is also the centre of the button.
    void Tap() {
        Down(Vec2(540, 960));
        Up(Vec2(540, 960));
        Frame();
    }
    engine::Canvas* canvas = nullptr;
    engine::Image* image = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

// The button is made interactable again before the group is switched off, so the third tap is
// stopped by the group alone. The last tap shows that neither switch leaves the button stuck.
TEST_F(ControlsTest, ButtonClicksOnlyWhileInteractable) {
    Tap();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap();
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(true);
    auto* group = canvas->GetSceneObject()->AddComponent<engine::CanvasGroup>();
    group->interactable = false;
    Tap();
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    Tap();
    EXPECT_EQ(clicks, 2);
}

// The frame between press and release matters: with both in one frame the pressed tint could not
// be seen.
TEST_F(ControlsTest, ButtonTintsItsGraphicWhilePressed) {
    Down(Vec2(540, 960));
    Frame();
    EXPECT_EQ(image->Tint(), button->pressedColour);
    Up(Vec2(540, 960));
    Frame();
    EXPECT_EQ(image->Tint(), button->normalColour);
}

TEST_F(ControlsTest, ToggleNotifiesOnlyOnChangesMadeWithNotification) {
    auto* object = engine::SceneObject::Create("Toggle", canvas->GetSceneObject());
    object->AddComponent<engine::RectTransform>()->SetAnchoredPosition(Vec2(0, 400));
    object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<engine::Toggle>();
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    // The silent call puts the toggle in a known state, so that the next line is certain to be no
    // change.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);  // no change, no call
    EXPECT_TRUE(heard.empty());
    toggle->SetIsOn(true);
    // The toggle's centre is 400 above the canvas centre, at y 960 + 400 = 1360. The tap flips it
    // from on to off, which is the second value heard.
    Down(Vec2(540, 1360));
    Up(Vec2(540, 1360));
    Frame();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// Alphas multiply on the way up, so 0.5 under 0.5 gives 0.25. A group that ignores its parents
// ends the product at itself: the last case gives 0.8, not 0.2 * 0.8 = 0.16.
TEST_F(ControlsTest, CanvasGroupAlphaMultipliesDownTheHierarchy) {
    auto* outer = canvas->GetSceneObject()->AddComponent<engine::CanvasGroup>();
    auto* inner = image->GetSceneObject()->AddComponent<engine::CanvasGroup>();
    struct Case {
        float outer, inner;
        bool innerIgnoresParents;
        float expected;
    } cases[] = {{1, 1, false, 1}, {0.5f, 0.5f, false, 0.25f}, {0, 1, false, 0}, {0.2f, 0.8f, true, 0.8f}};
    for (const auto& c : cases) {
        outer->alpha = c.outer;
        inner->alpha = c.inner;
        inner->ignoreParentGroups = c.innerIgnoresParents;
        const float alpha = engine::CanvasGroup::Resolve(*image->GetSceneObject()).alpha;
        EXPECT_FLOAT_EQ(alpha, c.expected);
        // What is drawn carries that alpha (times the image's own).
        engine::UiMesh mesh;
        image->colour.a = 0.5f;
        image->Populate(mesh, engine->Service<engine::UiAtlas>(), alpha);
        // Alpha is the top byte of the packed vertex colour. An empty mesh counts as alpha 0, so a
        // graphic that is fully transparent may draw nothing at all. For 0.25 the byte should be
        // near 0.25 * 0.5 * 255 = 31.9, and the tolerance of 1 covers the rounding to a whole
        // number.
        const uint32_t drawnAlpha = mesh.vertices.empty() ? 0 : mesh.vertices[0].colour >> 24;
        EXPECT_NEAR(static_cast<float>(drawnAlpha), c.expected * 0.5f * 255, 1.0f);
    }
}

}  // namespace
