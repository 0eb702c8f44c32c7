// App settings applied at start-up, the frame-rate rule, memory clean-up and the time-scale system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "framework/app/TimeScaleSystem.h"
#include "tests/framework/FrameworkFixture.h"

using TolvarGames::App::AppQuality;
using TolvarGames::App::AppSettings;
using TolvarGames::App::AppSystem;
using TolvarGames::App::LogFilterType;
using TolvarGames::App::TimeScaleSystem;
using TolvarGames::Core::Tolvar;

namespace {

// These tests bring up an AppSystem with settings made in code and read the effect from the
// engine's Application and log, and they step the TimeScaleSystem through frames of known length.
// PlaceWith sets the settings before the system is created, because they are applied while it
// comes up. RealFrame passes the engine both the scaled and the real length of a frame, so a test
// can tell which of the two a delay counts.
class AppSystemTest : public testsupport::FrameworkTest {
protected:
    AppSystem* PlaceWith(AppQuality quality, LogFilterType filter) {
        auto settings = std::make_shared<AppSettings>();
        settings->qualityLevel = quality;
        settings->logFilterType = filter;
        return Place<AppSystem>("AppSystem", [&](AppSystem& app) { app.appSettings = settings; });
    }
    // A frame of `seconds` real time, scaled by the current time scale.
    void RealFrame(double seconds) { engine->RunFrame(seconds * engine->GetTime().TimeScale(), seconds); }
};

TEST_F(AppSystemTest, FrameRateIsSixtyWithMoreThanOneCoreOrAScreenWiderThan600) {
    // One core at width 600 gives 30 and at 601 gives 60, so the width must be greater than 600.
    // Two cores give 60 even at 480: either condition is enough.
    const struct {
        int cores, width, fps;
    } table[] = {{1, 600, 30}, {1, 601, 60}, {2, 480, 60}, {1, 320, 30}, {8, 1080, 60}};
    for (const auto& row : table)
        EXPECT_EQ(AppSystem::DefaultFrameRate(row.cores, row.width), row.fps)
            << row.cores << " cores, " << row.width;
}

TEST_F(AppSystemTest, InitializeAppliesTheSettingsToTheEngine) {
    auto& app = engine->GetApplication();
    // Must be true beforehand, or the check below that it is off would prove nothing.
    ASSERT_TRUE(app.SimulateMouseWithTouches());
    AppSystem* system = PlaceWith(AppQuality::Low, LogFilterType::Warning);
    EXPECT_EQ(app.QualityLevel(), 0);
    // Core count and screen width depend on the machine that runs the test, so the expected rate
    // is computed from them by the same rule.
    EXPECT_EQ(app.TargetFrameRate(), AppSystem::DefaultFrameRate(app.ProcessorCount(), app.ScreenWidth()));
    EXPECT_TRUE(app.NeverSleep());
    EXPECT_FALSE(app.SimulateMouseWithTouches());
    EXPECT_EQ(engine::Log::Filter(), engine::LogLevel::Warning);
    // 24 is neither of the two default rates, so reading it back shows that the call replaced the
    // rate set at start-up.
    system->SetFrameRate(24);
    EXPECT_EQ(app.TargetFrameRate(), 24);
}

TEST_F(AppSystemTest, LogFilterNamesMapToTheEngineLevels) {
    // The engine has fewer levels than there are filter names: Assertion shares Error, and
    // Exception shares Info with Information.
    const std::pair<LogFilterType, engine::LogLevel> table[] = {
        {LogFilterType::Error, engine::LogLevel::Error},
        {LogFilterType::Assertion, engine::LogLevel::Error},
        {LogFilterType::Warning, engine::LogLevel::Warning},
        {LogFilterType::Information, engine::LogLevel::Info},
        {LogFilterType::Exception, engine::LogLevel::Info},
    };
    for (const auto& [filter, level] : table) EXPECT_EQ(AppSystem::EngineLogLevel(filter), level);
}

TEST_F(AppSystemTest, AQualityNameTheProjectLacksLeavesTheLevelWithAWarning) {
    // The names must be set before the system is placed, as the lookup happens while it comes up.
    // Starting at level 1 rather than 0 tells an untouched level from one that was reset.
    engine->GetApplication().SetQualityNames({"Fast", "Fancy"}, 1);
    PlaceWith(AppQuality::Medium, LogFilterType::Exception);
    EXPECT_EQ(engine->GetApplication().QualityLevel(), 1);
    EXPECT_TRUE(log->Contains(
        engine::LogLevel::Warning,
        "No quality level named 'Medium' in the project settings; the quality level stays as it is."));
}

TEST_F(AppSystemTest, CleanMemoryUnloadsAssetsNothingHolds) {
    AppSystem* system = PlaceWith(AppQuality::High, LogFilterType::Exception);
    // The result is not kept, so only the cache still refers to the asset and the clean-up may
    // drop it.
    engine->Content().LoadAsset(PUFFRUN_CONTENT_DIR "/settings/AppSettings.json");
    ASSERT_GT(engine->Content().CachedCount(), 0u);
    engine::RoutineScheduler scheduler(engine->Routines());
    // No frame is run before the check, so the clean-up has to be finished by the time Start
    // returns.
    scheduler.Start(system->CleanMemory());
    EXPECT_EQ(engine->Content().CachedCount(), 0u);
}

TEST_F(AppSystemTest, SetSlowerCountsRealTimeAndALaterCallReplacesTheEarlierOne) {
    TimeScaleSystem* time = Tolvar::GetSystem<TimeScaleSystem>();
    time->SetSlower(0.2f, 1);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.2f);
    // Half a second passes before the second call. The nine frames after it bring the total to 1.4
    // s, past the end of the first call at 1.0 s, yet the scale must stay at 0.5.
    for (int i = 0; i < 5; ++i) RealFrame(0.1);
    time->SetSlower(0.5f, 1);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.5f);
    for (int i = 0; i < 9; ++i) RealFrame(0.1);  // the first call's second ends here
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 0.5f);
    // Ten steps of 0.1 can add up to slightly less than 1 in floating point, so an eleventh frame
    // makes sure the second is over.
    RealFrame(0.1);
    RealFrame(0.1);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

TEST_F(AppSystemTest, ATimeScaleOfZeroStillEndsAfterTheDelay) {
    TimeScaleSystem* time = Tolvar::GetSystem<TimeScaleSystem>();
    // At scale 0 the scaled time stands still, so a delay counted in it would never end. Six real
    // frames make 0.6 s, enough to pass the delay of 0.5 s.
    time->SetSlower(0, 0.5f);
    for (int i = 0; i < 6; ++i) RealFrame(0.1);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.0f);
}

}  // namespace
