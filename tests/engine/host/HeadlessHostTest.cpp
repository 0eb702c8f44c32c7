// The headless host: run limits, and the end of a run (pause notification, then quit).
#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

using testsupport::Journal;

namespace {

// Drives the headless host through whole runs and checks what each reports and leaves behind. The
// first test makes three runs on one engine, so the frame counter carries over from one to the
// next. The second ends a run and looks at the callbacks and the saved preferences, and the last
// exercises the process-wide reset without any engine fixture.
class HeadlessHostTest : public testsupport::EngineTest {};

TEST_F(HeadlessHostTest, RunsToTheFirstLimitOrUntilTheGameQuits) {
    engine::RunStats byFrames = host->Run({.frames = 10, .seconds = std::nullopt});
    EXPECT_EQ(byFrames.frames, 10u);
    // Thirty frames make 0.5 s below, so a frame is 1/60 s; ten frames are about 0.167 s, room for
    // eight steps of 0.02 s with a remainder.
    EXPECT_EQ(byFrames.physicsSteps, 8u);
    engine::RunStats bySeconds = host->Run({.frames = 1000, .seconds = 0.5});
    EXPECT_EQ(bySeconds.frames, 30u);
    EXPECT_NEAR(bySeconds.gameSeconds, 0.5, 1e-9);

    struct Quitter : engine::Component {
        void OnUpdate() override {
            if (engine::Time::Get().FrameCount() == 45) engine::Application::Get().Quit();
        }
    };
    engine::SceneObject::Create("Q")->AddComponent<Quitter>();
    engine::RunStats byQuit = host->Run({});
    EXPECT_EQ(engine->GetTime().FrameCount(), 45u);
    // The two runs above used 10 + 30 = 40 frames, so quitting at frame 45 leaves five for this
    // run.
    EXPECT_EQ(byQuit.frames, 5u);
}

TEST_F(HeadlessHostTest, EndingARunPausesThenQuitsAndFlushesThePreferences) {
    Journal().clear();
    engine::SceneObject::Create("A")->AddComponent<testsupport::Recorder>();
    engine->GetPreferences().SetInt("Answer", 42);
    Frame();
    Journal().clear();
    host->End();
    EXPECT_THAT(Journal(), testing::ElementsAre("A.OnApplicationPause(true)", "A.OnApplicationQuit",
                                                "A.OnDisable", "A.OnDestroy"));
    // A second object reads the file from disk, so the value is found only if ending the run wrote
    // it.
    engine::Preferences reread(dataDir / engine::Preferences::kFileName);
    EXPECT_EQ(reread.GetInt("Answer"), 42);
}

TEST(ProcessStateTest, ResetAllRunsEveryRegisteredResetAndRestoresTheLog) {
    static int counter = 0;
    // The lambda captures nothing, so the counter must be static; the static flag also keeps a
    // repeated test from registering the reset twice.
    static const bool registered = engine::ProcessState::OnReset([] { counter = 0; });
    EXPECT_TRUE(registered);
    counter = 7;
    engine::Log::SetFilter(engine::LogLevel::Error);
    engine::ProcessState::ResetAll();
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(engine::Log::Filter(), engine::LogLevel::Info);
}

}  // namespace
