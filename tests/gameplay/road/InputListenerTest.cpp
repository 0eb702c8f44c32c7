// Touch input through the real UI pointer path: the host's pointer events, the event system, a
// full-screen non-drawing surface with the input listener, and the InputEvents it sends.
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/road/InputListener.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using engine::PointerEvent;
using TolvarGames::Events::InputEvent;

struct InputLog {
    std::vector<Vec2> deltas;
    void OnInput(const InputEvent& event) { deltas.push_back(event.EventData.delta); }
};

class InputListenerTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        engine->GetApplication().SetScreenSize(1080, 1920);
        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* surface = SceneObject::Create("Input", canvas);
        auto* rect = surface->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin(Vec2(0, 0));
        rect->SetAnchorMax(Vec2(1, 1));
        rect->SetSizeDelta(Vec2(0, 0));
        surface->AddComponent<engine::NonDrawingGraphic>();
        surface->AddComponent<TolvarGames::GamePlay::Road::InputListener>();
        EventManager::RegisterHandler(&log, &InputLog::OnInput);
    }
    void Send(PointerEvent::Kind kind, Vec2 at) { engine->GetInput().Queue(PointerEvent{kind, 0, at}); }

    InputLog log;
};

TEST_F(InputListenerTest, PressDragAndReleaseEachSendAnInputEventWithTheirDelta) {
    Send(PointerEvent::Kind::Down, Vec2(500, 900));
    Frame();
    Send(PointerEvent::Kind::Move, Vec2(560, 950));
    Frame();
    Send(PointerEvent::Kind::Move, Vec2(600, 950));
    Send(PointerEvent::Kind::Up, Vec2(600, 950));
    Frame();
    // down; begin drag and drag for the first move; drag; up and end drag.
    ASSERT_EQ(log.deltas.size(), 6u);
    EXPECT_EQ(log.deltas[0], Vec2(0, 0));
    EXPECT_EQ(log.deltas[1], Vec2(60, 50));
    EXPECT_EQ(log.deltas[2], Vec2(60, 50));
    EXPECT_EQ(log.deltas[3], Vec2(40, 0));
}

TEST_F(InputListenerTest, ADragOnTheSurfaceSteersTheBaseCharacter) {
    TestPlayer player = MakePlayer();
    TestRoadPart part = MakeRoadPart("Road", Vec3(0));
    player.follower->TakeRoadFollowerControl(*part.controller);
    // The physical character rides on the base one, so however many steps run, nothing lags.
    player.physical->SetParent(player.base, false);
    player.physical->SetLocalPosition(Vec3(0));
    float sent = 0;
    Send(PointerEvent::Kind::Down, Vec2(500, 900));
    Send(PointerEvent::Kind::Move, Vec2(550, 1300));
    Frame();
    for (Vec2 delta : log.deltas) sent += delta.x;
    PhysicsStep();
    // Begin drag and drag both carry the 50 pixels; the 400 upwards do nothing.
    EXPECT_EQ(sent, 100);
    EXPECT_NEAR(Sideways(player, part), 0.7f, 1e-4f);
}

TEST_F(InputListenerTest, DragsAreMeasuredInTheCanvasReferencePixels) {
    // The same share of the screen's width steers the same on any screen: the reference is 1080
    // wide, so a 540-px screen doubles each pixel and a 2160-px one halves it. No scaler: unchanged.
    auto* canvas = engine::FindFirstObjectOfType<engine::Canvas>();
    struct Case {
        int width, height;
        bool scaler;
        float sent;  // for a 10% drag of the width
    } cases[] = {{1080, 1920, true, 108}, {540, 960, true, 108}, {2160, 3840, true, 108}, {540, 960, false, 54}};
    auto* scaler = canvas->GetSceneObject()->AddComponent<engine::CanvasScaler>();
    for (const auto& c : cases) {
        scaler->SetEnabled(c.scaler);
        engine->GetApplication().SetScreenSize(c.width, c.height);
        log.deltas.clear();
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        Send(PointerEvent::Kind::Down, Vec2(w * 0.4f, h * 0.5f));
        Frame();
        Send(PointerEvent::Kind::Move, Vec2(w * 0.5f, h * 0.5f));
        Frame();
        ASSERT_EQ(log.deltas.size(), 3u) << c.width;  // down, begin drag, drag
        EXPECT_NEAR(log.deltas[2].x, c.sent, 1e-3f) << c.width << (c.scaler ? "" : " without scaler");
        Send(PointerEvent::Kind::Up, Vec2(w * 0.5f, h * 0.5f));
        Frame();
    }
}

}  // namespace
}  // namespace roadtest
