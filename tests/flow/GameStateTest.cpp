// The game state machine: start-up, transitions and their events, delays, history, counters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/states/SharedRoutineScheduler.h"
#include "framework/events/LevelEvents.h"
#include "tests/flow/FlowFixture.h"

using namespace TolvarGames::GameStates;
using testing::ElementsAre;
using TolvarGames::Events::EventManager;

namespace {

// Runs the game state machine through its requests and checks the states, events, counters and
// history that follow. The recorder's handlers append to this shared list, so it holds the events
// in the order they were sent, and tests clear it before the stretch they check. Requests are
// direct calls such as StartGame, or a LevelLoadedEvent, which leads to the ready state. The delay
// of the state being left holds a transition back; with the default of 0 it is done when the call
// returns.
std::vector<std::string> events;

struct EventRecorder {
    void Initial(const TolvarGames::Events::GameInitialEvent&) { events.push_back("GameInitialEvent"); }
    void Ready(const TolvarGames::Events::GameReadyEvent&) { events.push_back("GameReadyEvent"); }
    void Playing(const TolvarGames::Events::GamePlayingEvent&) { events.push_back("GamePlayingEvent"); }
    void PlayingEnd(const TolvarGames::Events::GamePlayingEndEvent&) {
        events.push_back("GamePlayingEndEvent");
    }
    void Won(const TolvarGames::Events::GameWonEvent& event) {
        // A won event without its state is recorded under another text, so the exact comparisons
        // below fail on it.
        events.push_back(std::string("GameWonEvent") + (event.GameState() ? "" : " without its state"));
    }
    void Failed(const TolvarGames::Events::GameFailedEvent&) { events.push_back("GameFailedEvent"); }
    void Paused(const TolvarGames::Events::GamePausedEvent&) { events.push_back("GamePausedEvent"); }
};

class GameStateTest : public testsupport::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The list outlives a single test, so it is emptied here; the handlers are registered
        // before a test places the system, or the event of the start-up state would be missed.
        events.clear();
        EventManager::RegisterHandler(&recorder, &EventRecorder::Initial);
        EventManager::RegisterHandler(&recorder, &EventRecorder::Ready);
        EventManager::RegisterHandler(&recorder, &EventRecorder::Playing);
        EventManager::RegisterHandler(&recorder, &EventRecorder::PlayingEnd);
        EventManager::RegisterHandler(&recorder, &EventRecorder::Won);
        EventManager::RegisterHandler(&recorder, &EventRecorder::Failed);
        EventManager::RegisterHandler(&recorder, &EventRecorder::Paused);
    }
    std::string Current(GameStateSystem* system) {
        // typeid on the dereferenced pointer gives the state's actual class, so there must be a
        // current state.
        return engine::TypeRegistry::ShortNameOf(typeid(*system->CurrentGameState()));
    }
    void SendLevelLoaded() { EventManager::Send(TolvarGames::Events::LevelLoadedEvent::Create(nullptr, {})); }
    // Frames until `seconds` of game time have passed.
    void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60 + 0.5)); }

    EventRecorder recorder;
};

TEST_F(GameStateTest, StartUpEntersTheInitialStateWithItsEventAndHistory) {
    GameStateSystem* system = PlaceStates();
    EXPECT_EQ(Current(system), "GameInitialState");
    EXPECT_TRUE(system->IsGameInitialState());
    EXPECT_TRUE(system->CurrentGameState()->IsStateActive());
    EXPECT_THAT(events, ElementsAre("GameInitialEvent"));
    EXPECT_THAT(system->GameStateHistory(), ElementsAre("TolvarGames.GameStates.GameInitialState"));
    EXPECT_TRUE(log->Contains("Newly initialized current state added to history: GameInitialState"));
    EXPECT_TRUE(log->Contains("Current state: GameInitialState"));
}

TEST_F(GameStateTest, TheOrdinaryCycleSendsEachStatesEventsInOrder) {
    GameStateSystem* system = PlaceStates();
    // Drops the GameInitialEvent from start-up, which the comparison below leaves out.
    events.clear();
    SendLevelLoaded();
    system->StartGame();
    system->WinGame();
    SendLevelLoaded();
    system->StartGame();
    system->FailGame();
    EXPECT_THAT(events,
                ElementsAre("GameReadyEvent", "GamePlayingEvent", "GamePlayingEndEvent", "GameWonEvent",
                            "GameReadyEvent", "GamePlayingEvent", "GamePlayingEndEvent", "GameFailedEvent"));
    EXPECT_TRUE(system->IsGameFailed());
    EXPECT_EQ(system->GamesStarted(), 2);
    EXPECT_EQ(system->GamesWon(), 1);
    EXPECT_EQ(system->GamesFailed(), 1);
    // The initial state plus two rounds of three: ready, playing and won, then ready, playing and
    // failed.
    EXPECT_THAT(system->GameStateHistory(), testing::SizeIs(7));
}

TEST_F(GameStateTest, RequestsForTheCurrentStateChangeNothingButTheCounters) {
    GameStateSystem* system = PlaceStates();
    SendLevelLoaded();
    SendLevelLoaded();  // ready is current: no re-entry
    system->StartGame();
    system->StartGame();
    EXPECT_THAT(events, ElementsAre("GameInitialEvent", "GameReadyEvent", "GamePlayingEvent"));
    // Both calls count, although the second found the playing state current and sent no event.
    EXPECT_EQ(system->GamesStarted(), 2);
    system->PauseGame();
    system->ResumeGame();
    EXPECT_TRUE(system->IsGamePlaying());
}

TEST_F(GameStateTest, ADelayedTransitionLeavesTheOldStateCurrentForTheDelay) {
    GameStateSystem* system = PlaceStates({{"Won", 0.5f}});
    SendLevelLoaded();
    system->StartGame();
    system->WinGame();
    events.clear();
    SendLevelLoaded();
    EXPECT_TRUE(system->IsGameWon()) << "the request returns at once";
    // 27 frames, three short of the 30 that 0.5 s takes; the next 6 bring it to 33, past the end.
    Seconds(0.45);
    EXPECT_TRUE(system->IsGameWon());
    EXPECT_TRUE(system->CurrentGameState()->IsStateActive());
    Seconds(0.1);
    EXPECT_EQ(Current(system), "GameReadyState");
    EXPECT_THAT(events, ElementsAre("GameReadyEvent"));
}

TEST_F(GameStateTest, TwoRequestsInOneDelayBothHappenInTheOrderTheirDelaysEnd) {
    GameStateSystem* system = PlaceStates({{"Won", 0.5f}});
    SendLevelLoaded();
    system->StartGame();
    system->WinGame();
    events.clear();
    SendLevelLoaded();  // ends at 0.5 s
    Seconds(0.2);
    // Won is still current, so this request waits Won's 0.5 s too and not the ready state's 0. The
    // checks fall at 0.6 s, between the two ends, and at 0.8 s, after both.
    system->StartGame();  // ends at 0.7 s, after ready was entered (and left, stopping the scheduler)
    Seconds(0.4);
    EXPECT_EQ(Current(system), "GameReadyState");
    Seconds(0.2);
    EXPECT_EQ(Current(system), "GamePlayingState");
    EXPECT_THAT(events, ElementsAre("GameReadyEvent", "GamePlayingEvent"));
}

TEST_F(GameStateTest, LeavingTheReadyStateStopsEveryRoutineOfTheSharedScheduler) {
    GameStateSystem* system = PlaceStates();
    SendLevelLoaded();
    bool finished = false;
    // The flag comes in as a parameter and not as a capture: a coroutine keeps its parameters in
    // its own frame, while captures would stay in the lambda object, which must then outlive the
    // routine.
    auto wait = [](bool& done) -> engine::Routine {
        co_await engine::WaitSeconds{1};
        done = true;
    };
    engine::RoutineHandle handle = SharedRoutineScheduler::Get().Start(wait(finished));
    ASSERT_TRUE(handle.IsRunning());
    system->StartGame();
    EXPECT_FALSE(handle.IsRunning());
    // Longer than the 1 s wait, so a routine still alive would have set the flag by now.
    Seconds(1.5);
    EXPECT_FALSE(finished);
}

TEST_F(GameStateTest, AMissingStateFailsAfterTheOldOneStoppedAndLaterRequestsAreIgnored) {
    GameStateSystem* system = PlaceStates({}, false, /*withPaused=*/false);
    SendLevelLoaded();
    system->StartGame();
    EXPECT_THROW(
        {
            try {
                system->PauseGame();
            } catch (const std::runtime_error& error) {
                // Caught here only to compare the message, then thrown on for EXPECT_THROW to see.
                EXPECT_STREQ(
                    error.what(),
                    "There is no state for TolvarGames.GameStates.GamePausedState in the Game State List!");
                throw;
            }
        },
        std::runtime_error);
    // The playing state was stopped before the missing one raised the error, so it stays current
    // but inactive, and the win request below cannot leave it.
    EXPECT_FALSE(system->CurrentGameState()->IsStateActive());
    events.clear();
    system->WinGame();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(system->IsGamePlaying());
    EXPECT_EQ(system->GamesWon(), 1) << "counters count requests, also ignored ones";
}

TEST_F(GameStateTest, TheHistoryIsSavedWithOneEntryAndCanChooseTheStartUpState) {
    GameStateSystem* system = PlaceStates();
    SendLevelLoaded();
    system->StartGame();
    system->WinGame();
    Saves()->SaveAll();
    // Saving cuts the four entries, initial, ready, playing and won, down to the last.
    EXPECT_THAT(system->GameStateHistory(), ElementsAre("TolvarGames.GameStates.GameWonState"));
    EXPECT_EQ(Saves()->Get<std::vector<std::string>>("Tolvar.Game.History", {}),
              std::vector<std::string>{"TolvarGames.GameStates.GameWonState"});

    for (bool useHistory : {true, false}) {
        SCOPED_TRACE(useHistory ? "history used" : "history ignored");
        Restart();
        events.clear();
        // The handlers are registered anew after the restart, for the two states that start-up can
        // choose here.
        EventManager::RegisterHandler(&recorder, &EventRecorder::Initial);
        EventManager::RegisterHandler(&recorder, &EventRecorder::Won);
        GameStateSystem* again = PlaceStates({}, useHistory);
        // Starting up in the won state sends its event but adds no win: the counters rise with
        // requests, and both come from the save.
        EXPECT_EQ(again->GamesWon(), 1);
        EXPECT_EQ(again->GamesStarted(), 1);
        if (useHistory) {
            EXPECT_TRUE(again->IsGameWon());
            EXPECT_THAT(events, ElementsAre("GameWonEvent"));
            EXPECT_TRUE(log->Contains("Loaded current state from history."));
            EXPECT_THAT(again->GameStateHistory(), ElementsAre("TolvarGames.GameStates.GameWonState"));
        } else {
            EXPECT_TRUE(again->IsGameInitialState());
            EXPECT_THAT(events, ElementsAre("GameInitialEvent"));
        }
    }
}

TEST_F(GameStateTest, CountersFromAnEditedSaveStopAtTheTop) {
    // 2147483647 is the largest 32-bit signed int; one more would overflow, so both counters must
    // stay there.
    WriteFile(SaveFile(), R"({"Tolvar.Game.GamesStarted": 2147483647, "Tolvar.Game.GamesWon": 2147483647})");
    GameStateSystem* system = PlaceStates();
    system->StartGame();
    system->WinGame();
    EXPECT_EQ(system->GamesStarted(), 2147483647);
    EXPECT_EQ(system->GamesWon(), 2147483647);
}

TEST_F(GameStateTest, ASavedHistoryNamingNoKnownStateStartsInTheInitialState) {
    WriteFile(SaveFile(), R"({"Tolvar.Game.History": ["TolvarGames.GameStates.NoSuchState"]})");
    // History is switched on, but its only name matches no state in the list, so start-up falls
    // back and warns.
    GameStateSystem* system = PlaceStates({}, true);
    EXPECT_TRUE(system->IsGameInitialState());
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Warning,
                      "The saved state 'TolvarGames.GameStates.NoSuchState' is not in the Game State List; "
                      "starting in the initial state."));
}

}  // namespace
