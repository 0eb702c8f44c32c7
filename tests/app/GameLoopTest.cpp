// The game as the executable starts it, over the game's content with a stand-in player: the first
// level comes up through the initial scene, results are recorded in order under the numbers the
// levels were started with, and the next load (as the won or failed screen's button starts it)
// brings the next level or the same one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/LevelResults.h"
#include "engine/analytics/Analytics.h"
#include "flow/levels/DefaultLevelController.h"
#include "flow/levels/LevelSystem.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "tests/app/LevelFixture.h"

namespace apptest {
namespace {

using TolvarGames::Core::Tolvar;
using TolvarGames::GameStates::GameReadyState;
using TolvarGames::GameStates::GameStateSystem;
using TolvarGames::Levels::LevelSystem;

class GameLoopTest : public LevelTest {
protected:
    void StartUp() {
        engine->Scenes().LoadScene(engine->Scenes().BuildList().front());
        states = Tolvar::FindSystem<GameStateSystem>();
        levels = Tolvar::FindSystem<LevelSystem>();
        ASSERT_TRUE(states && levels);
    }
    // Frames until the loaded level puts the game into the ready state.
    void UntilReady() {
        int frames = 0;
        while (!dynamic_cast<GameReadyState*>(states->CurrentGameState()) && frames++ < 120) Frame();
        ASSERT_TRUE(dynamic_cast<GameReadyState*>(states->CurrentGameState())) << "no level came up";
    }
    std::string LevelRoot() {
        auto* controller = engine->FindFirstObjectOfType<TolvarGames::Levels::DefaultLevelController>();
        return controller && controller->LevelInstance() ? controller->LevelInstance()->Name() : "none";
    }

    GameStateSystem* states = nullptr;
    LevelSystem* levels = nullptr;
};

TEST_F(GameLoopTest, ResultsAreRecordedInOrderAndTheNextLoadBringsTheNextOrTheSameLevel) {
    puffrun::LevelResults results(*engine, 3);
    StartUp();
    UntilReady();
    EXPECT_EQ(LevelRoot(), "Level1");
    Frame(30);
    states->StartGame();  // as the hand tutorial does on the first touch
    states->WinGame();    // as the player controller does at the end of the run
    Frame(61);            // the won screen, and its button, come a second later
    levels->ConfigureAndLoadLevel();
    UntilReady();
    EXPECT_EQ(LevelRoot(), "Level2");
    states->StartGame();
    states->FailGame();
    Frame(61);
    levels->ConfigureAndLoadLevel();
    UntilReady();
    EXPECT_EQ(LevelRoot(), "Level2") << "a failed level is played again";
    EXPECT_FALSE(engine->GetApplication().QuitRequested());
    states->FailGame();  // failing straight from the ready state counts as well
    states->WinGame();   // a second ending of the same level is not a second result

    ASSERT_EQ(results.Entries().size(), 3u);
    const auto report = results.Report();
    EXPECT_EQ(report[0], (nlohmann::json{{"number", 1}, {"id", "Level1"}, {"result", "won"},
                                        {"seconds", report[0]["seconds"]}}));
    EXPECT_GE(report[0]["seconds"].get<double>(), 0.5) << "from the level in place to its result";
    EXPECT_EQ(report[1]["number"], 2);
    EXPECT_EQ(report[1]["id"], "Level2");
    EXPECT_EQ(report[1]["result"], "failed");
    EXPECT_EQ(report[2]["number"], 2);
    EXPECT_EQ(report[2]["result"], "failed");
    EXPECT_TRUE(engine->GetApplication().QuitRequested()) << "the third result ends a run limited to three";

    std::vector<std::pair<std::string, int>> reported;
    for (const auto& event : engine->Service<engine::Analytics>().Events()) reported.emplace_back(event.event, event.level);
    using P = std::pair<std::string, int>;
    EXPECT_THAT(reported, testing::ElementsAre(P{"levelStarted", 1}, P{"levelCompleted", 1}, P{"levelStarted", 2},
                                               P{"levelFailed", 2}, P{"levelFailed", 2}));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace apptest
