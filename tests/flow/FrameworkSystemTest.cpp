// The publishing hooks: level numbers copied at level load and reported to analytics, interstitial
// pacing, the editor's rewarded-video answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/analytics/Analytics.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelSystem.h"
#include "flow/publishing/FrameworkSystem.h"
#include "framework/events/AdEvents.h"
#include "framework/events/LevelEvents.h"
#include "tests/flow/FlowFixture.h"

using namespace TolvarGames::Publishing;
using TolvarGames::Events::EventManager;
using TolvarGames::Levels::LevelSystem;

namespace {

// Runs the publishing hooks beside a real level system and drives both only through events sent on
// the event manager. SetUp builds a three-level catalogue, PlaceAt writes a save and brings up the
// two systems, and Loaded and Play then stand in for the game flow. Results are read back from the
// analytics log, from the hooks' own getters or from callbacks carried by the events. PlaceAt has
// to come before Loaded, which takes its level from the placed level system.
class FrameworkSystemTest : public testsupport::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        catalogue = std::make_shared<TolvarGames::Levels::AllLevels>();
        for (const char* id : {"A", "B", "C"}) {
            auto level = std::make_shared<TolvarGames::Levels::LevelData>();
            level->id = id;
            catalogue->Levels.push_back(level);
        }
    }
    // The level system at `highest`, and the hooks.
    FrameworkSystem* PlaceAt(int highest) {
        // The save is written before the level system is placed, so that the system comes up at
        // this level number.
        WriteFile(SaveFile(), R"({"Tolvar.Level.HighestLevelNumber": )" + std::to_string(highest) + "}");
        levels = Place<LevelSystem>("LevelSystem", [this](LevelSystem& system) { system.allLeves = catalogue; });
        return Place<FrameworkSystem>("FrameworkSystem");
    }
    void Loaded() {
        // Index 1 is "B", the middle level, so a current index of 1 can't be mistaken for a
        // default of 0.
        EventManager::Send(TolvarGames::Events::LevelLoadedEvent::Create(levels->GetAllLevels()->Levels[1].Get().get(), {}));
    }
    void Play() { EventManager::Send(TolvarGames::Events::GamePlayingEvent::Create(nullptr)); }
    std::vector<std::pair<std::string, int>> Reported() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& event : engine->Service<engine::Analytics>().Events()) out.emplace_back(event.event, event.level);
        return out;
    }
    // Converts to frames at 60 per second, rounding to the nearest: 30.5 s becomes 1830 frames.
    void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60 + 0.5)); }

    std::shared_ptr<TolvarGames::Levels::AllLevels> catalogue;
    LevelSystem* levels = nullptr;
};

TEST_F(FrameworkSystemTest, AWonLevelIsReportedUnderTheNumberItWasStartedWith) {
    FrameworkSystem* hooks = PlaceAt(7);
    Loaded();
    EXPECT_EQ(hooks->HighestLevelNumber(), 7);
    EXPECT_EQ(hooks->CurrentLevelIndex(), 1);
    Play();
    EventManager::Send(TolvarGames::Events::GameWonEvent::Create(nullptr));
    // The win has already moved the progression to 8, yet the report below must say 7, so the
    // hooks have to use the number copied at load.
    EXPECT_EQ(levels->HighestLevelNumber(), 8) << "the progression advanced on the same win";
    // Loading again is what brings the 8 into the hooks; the failure that follows leaves it at 8
    // for the retry.
    Loaded();
    Play();
    EventManager::Send(TolvarGames::Events::GameFailedEvent::Create(nullptr));
    Loaded();  // the retry
    Play();
    using P = std::pair<std::string, int>;
    EXPECT_THAT(Reported(), testing::ElementsAre(P{"levelStarted", 7}, P{"levelCompleted", 7}, P{"levelStarted", 8},
                                                 P{"levelFailed", 8}, P{"levelStarted", 8}));
}

TEST_F(FrameworkSystemTest, InterstitialsWaitForTheStartLevelAndThirtySecondsOfGameTime) {
    struct Case {
        int level;
        double firstAt;  // seconds after start-up of the first request
        double gap;      // seconds between the two requests
        bool firstPasses, secondPasses;
    };
    const Case cases[] = {
        {1, 40, 40, false, false},  // level 1 never passes
        {3, 31, 10, true, false},   // the second comes too soon
        {3, 31, 30.5, true, true},
        {3, 20, 11, false, true},   // the 30 s count from the system's start-up
        {2, 31, 10, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", first at " + std::to_string(c.firstAt));
        Restart();
        FrameworkSystem* hooks = PlaceAt(c.level);
        Loaded();
        // A request that passes shows up as a change in this time, so each check compares the
        // value before and after its own request.
        const double start = hooks->LastTimeInterstitialShown();
        Seconds(c.firstAt);
        EventManager::Send(TolvarGames::Events::ShowInterstitialAdEvent::Create());
        const double afterFirst = hooks->LastTimeInterstitialShown();
        EXPECT_EQ(afterFirst != start, c.firstPasses);
        Seconds(c.gap);
        EventManager::Send(TolvarGames::Events::ShowInterstitialAdEvent::Create());
        EXPECT_EQ(hooks->LastTimeInterstitialShown() != afterFirst, c.secondPasses);
    }
}

TEST_F(FrameworkSystemTest, OnlyTheEditorAnswersRewardedVideoRequests) {
    for (bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "editor" : "device");
        Restart();
        // Set before the hooks are placed, so they run under the chosen mode from their start-up
        // on.
        engine->GetApplication().Configure("PuffRun", dataDir, editor);
        FrameworkSystem* hooks = PlaceAt(1);
        hooks->editorAdIsReady = false;
        int shown = 0, other = 0;
        // An optional keeps an answer of "not ready" (false) apart from no answer at all
        // (nullopt), which is what a device must give.
        std::optional<bool> ready;
        auto count = [&other] { ++other; };
        // The first three callbacks share one counter that must stay 0; only the fourth may run,
        // once, and during Send itself, as no frame passes before the checks.
        EventManager::Send(TolvarGames::Events::ShowRewardedVideoEvent::Create(count, count, count, [&shown] { ++shown; }));
        EventManager::Send(TolvarGames::Events::IsRewardedAdReadyEvent::Create([&ready](bool answer) { ready = answer; }));
        EXPECT_EQ(shown, editor ? 1 : 0);
        EXPECT_EQ(other, 0);
        EXPECT_EQ(ready, editor ? std::optional<bool>(false) : std::nullopt);
    }
}

}  // namespace
