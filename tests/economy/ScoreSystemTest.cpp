// The score: whole steps never below zero, the saved final and best pair (never read back as NaN or
// infinite), and the announcements.
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "economy/EconomyTypes.h"
#include "economy/score/ScoreSystem.h"
#include "framework/events/EventManager.h"
#include "framework/events/ScoreEvents.h"
#include "tests/economy/EconomyFixture.h"

using TolvarGames::Core::Tolvar;
using TolvarGames::Events::EventManager;
using TolvarGames::Events::ScoreAddedEvent;
using TolvarGames::Events::ScoreNewBestEvent;
using TolvarGames::Events::ScoreResetEvent;
using TolvarGames::Save::SaveFormat;
using TolvarGames::Score::ScoreSystem;

namespace {

// Adds steps to the score and compares the announcements received with the saved final and best
// pair. Add moves the running score, stores it as the final score, raises the best when it is
// beaten, and sends the events that the handlers here collect. The collected lists belong to the
// test object and outlive a restart, while the registrations do not, so a test that restarts must
// call Listen again before it scores.
class ScoreSystemTest : public testsupport::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Listen();
    }
    // Handler lists are class-level state, so a restart clears them.
    void Listen() {
        EventManager::RegisterHandler(this, &ScoreSystemTest::OnAdded);
        EventManager::RegisterHandler(this, &ScoreSystemTest::OnNewBest);
        EventManager::RegisterHandler(this, &ScoreSystemTest::OnReset);
    }
    void OnAdded(const ScoreAddedEvent& e) { added.push_back(e.Scores()); }
    void OnNewBest(const ScoreNewBestEvent& e) { newBest.push_back(e.Scores()); }
    void OnReset(const ScoreResetEvent&) { ++resets; }
    // The system is looked up at each call, so no pointer from before a restart is kept.
    ScoreSystem* Score() { return Tolvar::GetSystem<ScoreSystem>(); }

    std::vector<TolvarGames::Events::Scores> added, newBest;
    int resets = 0;
};

TEST_F(ScoreSystemTest, StepsAreAnnouncedWithTheirSnapshotAndANewBestOnlyWhenBeaten) {
    Score()->Add(5);
    Score()->Add(3);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[1].currentScore, 8);
    EXPECT_EQ(added[1].previousScore, 5);
    EXPECT_EQ(added[1].finalScore, 8);
    EXPECT_EQ(added[1].bestScore, 8);
    // Both steps beat the best of their moment, 5 over 0 and then 8 over 5.
    EXPECT_EQ(newBest.size(), 2u);
    EXPECT_TRUE(Score()->HasNewBestScore());

    Score()->Add(-100);  // the score stops at 0, the best stays
    EXPECT_EQ(Score()->CurrentScore(), 0);
    EXPECT_EQ(Score()->Saved().FinalScore, 0);
    EXPECT_EQ(Score()->Saved().BestScore, 8);
    EXPECT_EQ(newBest.size(), 2u);
    // The flag falls back as soon as a step leaves the best unbeaten.
    EXPECT_FALSE(Score()->HasNewBestScore());

    Score()->Add(8);  // equal to the best is no new best
    EXPECT_EQ(newBest.size(), 2u);
    Score()->Add(1);
    EXPECT_EQ(newBest.size(), 3u);
    EXPECT_EQ(newBest.back().bestScore, 9);
}

TEST_F(ScoreSystemTest, TheFinalAndBestScoresSurviveARestartAndResetClearsThem) {
    PlaceTolvar();
    Score()->Add(12);
    // 12 - 2 leaves 10 as the final score while the best stays at 12, so the two saved numbers can
    // be told apart after the restart.
    Score()->Add(-2);
    Restart();
    Listen();
    PlaceTolvar();
    // The running score starts again at 0; only the saved pair comes back.
    EXPECT_EQ(Score()->CurrentScore(), 0);
    EXPECT_EQ(Score()->Saved().FinalScore, 10);
    EXPECT_EQ(Score()->Saved().BestScore, 12);
    EXPECT_FALSE(Score()->HasNewBestScore());

    Score()->Reset();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Score()->Saved().BestScore, 0);
    // With the best cleared to 0, a single point is a new best; against the old 12 it would not
    // be.
    Score()->Add(1);
    EXPECT_EQ(newBest.size(), 2u);  // 12 before the restart, then 1 after the reset
}

TEST_F(ScoreSystemTest, SavedScoresThatAreNotFiniteReadAsZeroWithOneWarningEachAndCanBeBeaten) {
    using Limits = std::numeric_limits<double>;
    for (SaveFormat format : {SaveFormat::JSON, SaveFormat::Binary}) {
        for (double saved : {Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity()}) {
            SCOPED_TRACE(std::string(format == SaveFormat::JSON ? "JSON " : "Binary ") +
                         std::to_string(saved));
            RestartWithoutSavedData(format);
            PlaceTolvar();
            Score()->savedScores = {};
            // Assigned to the saved pair directly, as Add would not be the way to get such values
            // into the save.
            Score()->savedScores.FinalScore = saved;
            Score()->savedScores.BestScore = saved;
            Restart();
            Listen();
            PlaceAppSystem(format);
            PlaceTolvar();
            EXPECT_EQ(Score()->Saved().FinalScore, 0);
            EXPECT_EQ(Score()->Saved().BestScore, 0);
            const std::string shown = std::isnan(saved) ? "NaN" : saved > 0 ? "Infinity" : "-Infinity";
            // ElementsAre wants exactly these two messages in this order, so a further warning
            // from the repeated reads above would fail the test.
            EXPECT_THAT(log->Messages(engine::LogLevel::Warning),
                        testing::ElementsAre(
                            "Saved score 'Tolvar.Score.Scores' FinalScore is " + shown + "; it reads as 0.",
                            "Saved score 'Tolvar.Score.Scores' BestScore is " + shown + "; it reads as 0."));
            // The list still holds the new best of the pass before, which would spoil the count of
            // 1.
            newBest.clear();
            // This step would announce nothing if the bad best were kept: 5 > NaN is false, and so
            // is 5 > infinity. Read as 0, it is beaten.
            Score()->Add(5);
            EXPECT_EQ(newBest.size(), 1u);
            EXPECT_EQ(Score()->Saved().BestScore, 5);
        }
    }
}

}  // namespace
