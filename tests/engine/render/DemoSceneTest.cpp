// The demo scene, loaded headless: its canvas lays out for the screen and its button logs clicks
// that arrive through the host's input queue.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"

namespace {

// Runs the real demo content without a window. Tests find objects by path, turn their positions
// into pixels and queue pointer events there, then read the log after a frame.
class DemoSceneTest : public testsupport::EngineTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
    void SetUp() override {
        EngineTest::SetUp();
        // The scene file names UI and render components, so their types are registered before it
        // is loaded.
        engine::RegisterUiTypes();
        engine::RegisterRenderTypes();
        engine->GetApplication().SetScreenSize(540, 960);
        engine->Scenes().LoadScene("demo/Demo.json");
        // One frame lets the canvas lay out for the 540 by 960 screen before a test reads any
        // positions.
        Frame();
    }
    // The result is in pixels with y counted up from the bottom: the coin, 20 pixels below the top
    // of a 960 pixel screen, is at y = 940.
    engine::Vec3 ScreenPointOf(const char* path) {
        auto* rect = engine->Find(path)->GetComponent<engine::RectTransform>();
        auto* camera = engine->Find("UICamera")->GetComponent<engine::Camera>();
        return camera->WorldToScreenPoint(rect->Position());
    }
};

TEST_F(DemoSceneTest, CornerImagesSitInsideTheScreenMargin) {
    // The coin's pivot is its top-left corner, 40 canvas units (20 pixels at half scale) in.
    engine::Vec3 coin = ScreenPointOf("Canvas/SafeArea/Coin");
    EXPECT_NEAR(coin.x, 20, 0.5);
    EXPECT_NEAR(coin.y, 940, 0.5);
}

TEST_F(DemoSceneTest, ClickingTheButtonLogsTheClick) {
    engine::Vec3 button = ScreenPointOf("Canvas/SafeArea/Button");
    engine::Vec2 at(button.x, button.y);
    for (int i = 0; i < 2; ++i) {
        // Down and Up are queued for the same frame, so a press must count as a click even when no
        // frame passes in between.
        engine->GetInput().Queue({engine::PointerEvent::Kind::Down, 0, at});
        engine->GetInput().Queue({engine::PointerEvent::Kind::Up, 0, at});
        Frame();
    }
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Demo button clicked (1)"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Demo button clicked (2)"));
    // A press beside the button is no click.
    engine->GetInput().Queue({engine::PointerEvent::Kind::Down, 0, engine::Vec2(20, 20)});
    engine->GetInput().Queue({engine::PointerEvent::Kind::Up, 0, engine::Vec2(20, 20)});
    Frame();
    EXPECT_FALSE(log->Contains(engine::LogLevel::Info, "Demo button clicked (3)"));
}

TEST_F(DemoSceneTest, DraggingBesideTheButtonLogsEachEventWithItsDelta) {
    auto& input = engine->GetInput();
    input.Queue({engine::PointerEvent::Kind::Down, 0, engine::Vec2(100, 500)});
    // This one move yields two messages, begin drag and drag, both with the delta from the press:
    // 130 - 100 = 30 and 496 - 500 = -4.
    input.Queue({engine::PointerEvent::Kind::Move, 0, engine::Vec2(130, 496)});
    Frame();
    input.Queue({engine::PointerEvent::Kind::Move, 0, engine::Vec2(150, 490)});
    // The finger lifts where the last move ended, so the up and end drag messages have a zero
    // delta.
    input.Queue({engine::PointerEvent::Kind::Up, 0, engine::Vec2(150, 490)});
    Frame();
    const std::vector<std::string> expected = {"Demo finger down at (100, 500) delta (0, 0)",
                                               "Demo finger begin drag at (130, 496) delta (30, -4)",
                                               "Demo finger drag at (130, 496) delta (30, -4)",
                                               "Demo finger drag at (150, 490) delta (20, -6)",
                                               "Demo finger up at (150, 490) delta (0, 0)",
                                               "Demo finger end drag at (150, 490) delta (0, 0)"};
    // The whole Info log is compared, in order, so any other Info message during the test would
    // make it fail.
    EXPECT_EQ(log->Messages(engine::LogLevel::Info), expected);
}

}  // namespace
