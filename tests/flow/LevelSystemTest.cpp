// Level progression over the catalogue and the choice of level controller.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/TypeRegistration.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelSystem.h"
#include "framework/events/LevelEvents.h"
#include "tests/flow/FlowFixture.h"

using namespace TolvarGames::Levels;
using testing::ElementsAre;
using TolvarGames::Events::EventManager;
using TolvarGames::Events::GameWonEvent;

namespace {

// These tests drive a LevelSystem over a small catalogue and check which level goes to which
// controller. PlaceLevels sets up the system with three controller objects below it,
// ConfigureAndLoadLevel picks a level and its controller, and the controller's LoadLevel appends
// one Load to the shared list loads. Win sends the event that moves the progression on, so a test
// plays by alternating the two calls. SetUp empties the list, and its order is the order of the
// loads.
struct Load {
    std::string controller;
    std::string level;
    std::string previous;
};
std::vector<Load> loads;

// Records what it was asked to load; the real controllers load templates and scenes.
class TestLevelController : public engine::Component, public ILevelController {
public:
    void LoadLevel(const ILevel* level, ILevelController* previous) override {
        // ILevelController is not a Component, so the name is reached by a cast across to the
        // other base. The cast gives null for a null pointer, which is how a first load ends up as
        // "none".
        auto* previousComponent = dynamic_cast<engine::Component*>(previous);
        loads.push_back({Name(), level->ID(), previousComponent ? previousComponent->Name() : "none"});
    }
    // The co_return makes this a coroutine that ends without waiting for anything; it does not
    // report a finished load, so a test that needs LevelLoaded calls it itself.
    engine::Routine LoadLevelAssetsAndConfiguration() override { co_return; }
    engine::Routine UnLoadLevelAssetsAndConfiguration() override { co_return; }
};
class BonusTestLevelController final : public TestLevelController {};
// Passes a dynamic_cast to TestLevelController but has another exact type, so a choice made by
// cast would wrongly accept it.
class DerivedTestLevelController final : public TestLevelController {};

class LevelSystemTest : public testsupport::FlowTest {
protected:
    void RegisterTypes() override {
        FlowTest::RegisterTypes();
        // These strings are what catalogue entries put in levelControllerType, so they must match
        // the names used in Catalogue and in the tests.
        engine::RegisterType<TestLevelController>("TolvarGames.Tests.TestLevelController");
        engine::RegisterType<BonusTestLevelController>("TolvarGames.Tests.BonusTestLevelController");
        engine::RegisterType<DerivedTestLevelController>("TolvarGames.Tests.DerivedTestLevelController");
    }
    void SetUp() override {
        FlowTest::SetUp();
        // The list is a global and outlives the fixture, so loads of an earlier test would
        // otherwise be counted here.
        loads.clear();
    }

    // A catalogue whose entry i is named "L<i>", loaded by the controller class given for it.
    static std::shared_ptr<AllLevels> Catalogue(const std::vector<std::string>& controllers) {
        auto catalogue = std::make_shared<AllLevels>();
        for (size_t i = 0; i < controllers.size(); ++i) {
            auto level = std::make_shared<LevelData>();
            // The id carries the index: an expected "L3" means that level number 3 was loaded.
            level->id = "L" + std::to_string(i);
            level->levelControllerType = controllers[i];
            catalogue->Levels.push_back(level);
        }
        return catalogue;
    }
    static std::shared_ptr<AllLevels> Catalogue(size_t count) {
        return Catalogue(std::vector<std::string>(count, "TolvarGames.Tests.TestLevelController"));
    }

    // The level system with its controllers as children: a derived class first, to show the choice is
    // by exact class.
    LevelSystem* PlaceLevels(std::shared_ptr<AllLevels> catalogue) {
        // The lambda runs before the system comes up, so the catalogue and the child controllers
        // are already there when it initializes.
        return Place<LevelSystem>("LevelSystem", [&](LevelSystem& system) {
            system.allLeves = std::move(catalogue);
            auto* object = system.GetSceneObject();
            engine::SceneObject::Create("Derived", object)->AddComponent<DerivedTestLevelController>();
            engine::SceneObject::Create("Default", object)->AddComponent<TestLevelController>();
            engine::SceneObject::Create("Bonus", object)->AddComponent<BonusTestLevelController>();
        });
    }
    // The event carries null, so the tests that use it show that the progression moves on without
    // being told which level was won.
    void Win() { EventManager::Send(GameWonEvent::Create(nullptr)); }
    std::vector<std::string> LoadedLevels() {
        std::vector<std::string> out;
        for (const auto& load : loads) out.push_back(load.level);
        return out;
    }
};

// The run starts at number 1, so entry 0 is not part of it. Four wins raise the highest number to
// 5, which is past the last index 4, and the fifth load goes back to entry 1.
TEST_F(LevelSystemTest, AFreshRunOfFiveEntriesPlaysOneToFourThenWrapsToOne) {
    LevelSystem* system = PlaceLevels(Catalogue(5));
    std::vector<int> highest;
    for (int i = 0; i < 5; ++i) {
        system->ConfigureAndLoadLevel();
        // Read before the win, so the first value is the starting number 1 and the fifth is what
        // four wins made of it.
        highest.push_back(system->HighestLevelNumber());
        Win();
    }
    EXPECT_THAT(LoadedLevels(), ElementsAre("L1", "L2", "L3", "L4", "L1"));
    EXPECT_THAT(highest, ElementsAre(1, 2, 3, 4, 5));
    EXPECT_EQ(loads.front().controller, "Default") << "chosen by exact class, not the derived one";
}

// With two entries the only index from 1 up is 1. The win raises the highest number to 2, past the
// end, so L1 is played again; the third load has no win before it and leaves both numbers alone.
TEST_F(LevelSystemTest, TwoEntriesReplayEntryOneAndAFailChangesNothing) {
    LevelSystem* system = PlaceLevels(Catalogue(2));
    system->ConfigureAndLoadLevel();
    Win();
    system->ConfigureAndLoadLevel();
    system->ConfigureAndLoadLevel();  // a retry after a fail
    EXPECT_THAT(LoadedLevels(), ElementsAre("L1", "L1", "L1"));
    EXPECT_EQ(system->CurrentLevelNumber(), 1);
    EXPECT_EQ(system->HighestLevelNumber(), 2);
}

// Numbers 1 to 3 are played, so the second load stays with the same controller and the third
// changes to the one named by entry 3.
TEST_F(LevelSystemTest, ThePreviousControllerIsPassedOnAlsoWhenItIsTheSame) {
    LevelSystem* system = PlaceLevels(
        Catalogue({"TolvarGames.Tests.TestLevelController", "TolvarGames.Tests.TestLevelController",
                   "TolvarGames.Tests.TestLevelController", "TolvarGames.Tests.BonusTestLevelController"}));
    for (int i = 0; i < 3; ++i) {
        system->ConfigureAndLoadLevel();
        Win();
    }
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].previous, "none");
    EXPECT_EQ(loads[1].previous, "Default");
    EXPECT_EQ(loads[2].controller, "Bonus");
    EXPECT_EQ(loads[2].previous, "Default");
}

TEST_F(LevelSystemTest, TheNumbersAreSavedAndComeBackAfterARestart) {
    LevelSystem* system = PlaceLevels(Catalogue(5));
    // A win counts even when no level was loaded: two of them take the number from 1 to 3, and
    // loads stays empty until after the restart.
    Win();
    Win();
    Restart();
    // Restart destroys the old engine and with it the old system, so the pointer has to be set
    // anew before it is used.
    system = PlaceLevels(Catalogue(5));
    EXPECT_EQ(system->CurrentLevelNumber(), 3);
    EXPECT_EQ(system->HighestLevelNumber(), 3);
    system->ConfigureAndLoadLevel();
    EXPECT_THAT(LoadedLevels(), ElementsAre("L3"));
}

TEST_F(LevelSystemTest, AnOutOfRangeNumberReloadsThePreviousLevelOrLoadsNothingAtFirst) {
    LevelSystem* system = PlaceLevels(Catalogue(3));
    // Three entries allow the indices 0 to 2. No level has been loaded yet, so there is none to
    // fall back on and the list stays empty.
    system->SetLevelIndex(7);
    system->ConfigureAndLoadLevel();
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "CurrentLevel number is out of index of AllLevels."));
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Error,
                      "No level to load: the catalogue '' has 3 entries and the current level number is 7."));

    // Entry 0 can still be chosen by index, though the normal progression starts at 1. It becomes
    // the level to fall back on below.
    system->SetLevelIndex(0);
    system->ConfigureAndLoadLevel();
    // An unknown id sets the number to -1, which is out of range like 7 was, but now L0 is loaded
    // a second time.
    system->SetCurrentLevelNumberViaID("missing");
    EXPECT_EQ(system->CurrentLevelNumber(), -1);
    system->ConfigureAndLoadLevel();
    EXPECT_THAT(LoadedLevels(), ElementsAre("L0", "L0"));
    system->SetCurrentLevelNumberViaID("L2");
    EXPECT_EQ(system->CurrentLevelNumber(), 2);
}

TEST_F(LevelSystemTest, ALevelWithoutAMatchingControllerLoadsNothing) {
    // Entry 1 names a type that is not registered, and entry 2 a type that none of the three child
    // controllers has. Both loads must end without a controller being called or kept as the
    // current one.
    LevelSystem* system =
        PlaceLevels(Catalogue({"TolvarGames.Tests.TestLevelController",
                               "TolvarGames.Levels.NoSuchLevelController", "TolvarGames.AppSystem"}));
    system->ConfigureAndLoadLevel();
    EXPECT_TRUE(log->Contains(
        engine::LogLevel::Error,
        "Level 'L1' names the level controller type 'TolvarGames.Levels.NoSuchLevelController', "
        "which is not registered."));
    system->SetLevelIndex(2);
    system->ConfigureAndLoadLevel();
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(system->CurrentLevelController(), nullptr);
}

TEST_F(LevelSystemTest, ALoadedLevelMovesTheGameToTheReadyState) {
    auto* states = PlaceStates();
    LevelSystem* system = PlaceLevels(Catalogue(2));
    system->ConfigureAndLoadLevel();
    // Called by hand in place of a real controller, which would report the end of its load; this
    // is the step that brings on the ready state.
    system->LevelLoaded(system->CurrentLevel(), {});
    EXPECT_TRUE(dynamic_cast<TolvarGames::GameStates::GameReadyState*>(states->CurrentGameState()));
    states->StartGame();
    states->WinGame();  // the won state's event advances the progression
    EXPECT_EQ(system->HighestLevelNumber(), 2);
}

}  // namespace
