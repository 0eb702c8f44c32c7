// The desktop host's rules that need no window: what focus, minimising, Escape and closing do to
// the pause notification and the run, and how window points become pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/host/DesktopHost.h"
#include "tests/support/EngineFixture.h"

using engine::Vec2;
using engine::WindowSignal;

namespace {

// Writes into the test's list, which outlives the scene that shut-down destroys.
struct PauseListener : engine::Component {
    std::vector<std::string>* heard = nullptr;
    void OnApplicationPause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { heard->push_back("quit"); }
};

class DesktopHostTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject::Create("Listener")->AddComponent<PauseListener>()->heard = &heard;
        desktop = std::make_unique<engine::DesktopHost>(*engine);
        Frame();  // the listener joins the pause list on its first frame
    }
    void TearDown() override {
        desktop.reset();
        EngineTest::TearDown();
    }
    std::vector<std::string> heard;
    std::unique_ptr<engine::DesktopHost> desktop;
};

TEST_F(DesktopHostTest, FocusAndMinimisingPauseOnceAndComingBackResumes) {
    struct Case {
        std::vector<WindowSignal> signals;
        std::vector<std::string> expected;
    } cases[] = {
        {{WindowSignal::FocusLost, WindowSignal::FocusGained}, {"pause", "resume"}},
        // Minimising also takes the focus: still one notification each way.
        {{WindowSignal::FocusLost, WindowSignal::Minimised, WindowSignal::Restored,
          WindowSignal::FocusGained},
         {"pause", "resume"}},
        {{WindowSignal::EscapePressed, WindowSignal::EscapePressed}, {"pause", "resume"}},
        {{WindowSignal::FocusGained}, {}},
    };
    for (const auto& c : cases) {
        heard.clear();
        for (WindowSignal signal : c.signals) desktop->Handle(signal);
        EXPECT_EQ(heard, c.expected);
        EXPECT_FALSE(desktop->Paused());
        EXPECT_FALSE(engine->GetApplication().IsPaused());
    }
}

TEST_F(DesktopHostTest, ClosingEndsTheRunWithThePauseBeforeQuitting) {
    desktop->Handle(WindowSignal::CloseRequested);
    engine::RunStats stats = desktop->Run(engine::RunLimits{});
    EXPECT_EQ(stats.frames, 0u);
    desktop->End();
    desktop->End();  // ending twice is harmless
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "quit"}));
}

TEST(DesktopHostPixels, WindowPointsBecomeDrawablePixelsWithYUp) {
    struct Case {
        Vec2 point, window, drawable, expected;
    } cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0, 960}},
        {{540, 960}, {540, 960}, {540, 960}, {540, 0}},
        {{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},  // high DPI: twice the pixels
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::DesktopHost::WindowToPixels(c.point, c.window, c.drawable), c.expected);
}

}  // namespace

namespace {

// With no display and no driver asked for, SDL would fall back to drawing off-screen on its own;
// the window fails instead and names the driver that draws without a display (the executable
// adds "try --headless").
TEST_F(DesktopHostTest, WithoutADisplayTheWindowFailsAndPointsToTheOffscreenDriver) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (std::getenv(variable)) GTEST_SKIP() << "this machine has a display";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string saved = driver ? driver : "";
    unsetenv("SDL_VIDEODRIVER");
    std::string error;
    const bool opened = desktop->Open(engine::DesktopOptions{}, &error);
    if (driver) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_NE(error.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << error;
}

}  // namespace
