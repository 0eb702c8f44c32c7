// The game states' screens, the wobble of the result screens and the one-press level buttons.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "flow/levels/AllLevels.h"
#include "flow/levels/ILevelController.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelSystem.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/screens/FacePanelWobble.h"
#include "ui/screens/GameFailedWindow.h"
#include "ui/screens/GamePlayWindow.h"
#include "ui/screens/GameWonWindow.h"
#include "ui/screens/MainMenuWindow.h"
#include "ui/screens/PlayButton.h"
#include "ui/screens/RestartButton.h"

namespace uitest {
namespace {

using namespace TolvarGames::Windows;
using namespace TolvarGames::GameStates;
using TolvarGames::Levels::ILevel;
using TolvarGames::Levels::ILevelController;

// Counts the loads the level system asks for (the level controllers live elsewhere).
class CountingLevelController final : public engine::Component, public ILevelController {
public:
    // Neither argument is read and no state change comes from here, so the tests alone decide when
    // a level is won or failed.
    void LoadLevel(const ILevel*, ILevelController*) override { ++loads; }
    engine::Routine LoadLevelAssetsAndConfiguration() override { co_return; }
    engine::Routine UnLoadLevelAssetsAndConfiguration() override { co_return; }
    int loads = 0;
};

class ScreensTest : public WindowsTest {
protected:
    void RegisterTypes() override {
        WindowsTest::RegisterTypes();
        // PlaceLevels writes this same string into each level's levelControllerType, so the two
        // have to change together.
        engine::RegisterType<CountingLevelController>("TolvarGames.Tests.CountingLevelController");
    }
    void SetUp() override {
        WindowsTest::SetUp();
        // The windows go in before the states, because the initial state already brings up the
        // main menu.
        windows = PlaceWindows();
        states = PlaceStates();
    }

    // Sets up a level system with two levels and a counting controller on the system's own object.
    // The controller is created inside the Place callback and handed out through the captured
    // pointer, so the callback has to run before Place returns.
    CountingLevelController* PlaceLevels() {
        auto catalogue = std::make_shared<TolvarGames::Levels::AllLevels>();
        for (const char* id : {"L0", "L1"}) {
            auto level = std::make_shared<TolvarGames::Levels::LevelData>();
            level->id = id;
            level->levelControllerType = "TolvarGames.Tests.CountingLevelController";
            catalogue->Levels.push_back(level);
        }
        CountingLevelController* controller = nullptr;
        Place<TolvarGames::Levels::LevelSystem>("LevelSystem", [&](TolvarGames::Levels::LevelSystem& system) {
            system.allLeves = catalogue;
            controller = system.GetSceneObject()->AddComponent<CountingLevelController>();
        });
        return controller;
    }

    template <class W>
    bool Shown() {
        // Get gives null for a screen that has not registered, which counts as not shown.
        // Otherwise both the visible flag and the object's own active flag must hold, since a
        // screen can be active while it is still appearing.
        W* window = windows->Get<W>();
        return window && window->IsVisible() && window->GetSceneObject()->ActiveSelf();
    }
    // Three frames leave room for a new screen to register on its first frame and for a default
    // appear, which takes one frame of waiting and one of progress.
    void Settle() { Frame(3); }
    // A level played from the ready state to a win or a failure, a few frames in each state.
    void Finish(bool won) {
        // Starting from the ready state lets Finish be called again after a win or a failure, and
        // it takes the previous result screen down so that the next one is a new showing.
        states->MoveToStateInstantly(typeid(GameReadyState));
        Settle();
        states->StartGame();
        Settle();
        // No Settle follows the result, so a caller can watch the result screen from its very
        // first frames, as the wobble test does.
        if (won)
            states->WinGame();
        else
            states->FailGame();
    }

    template <class Button, class W>
    engine::RectTransform& ButtonOn() {
        W* window = windows->Get<W>();
        EXPECT_NE(window, nullptr);
        auto* button = window->GetSceneObject()->template GetComponentInChildren<Button>();
        EXPECT_NE(button, nullptr) << window->GetSceneObject()->ActiveInHierarchy();
        return *button->template GetComponent<engine::RectTransform>();
    }

    WindowSystem* windows = nullptr;
    GameStateSystem* states = nullptr;
};

TEST_F(ScreensTest, EachStateBringsUpItsScreenAndTakesItDownAgain) {
    Settle();
    EXPECT_TRUE(Shown<MainMenuWindow>()) << "the initial state shows the main menu";

    states->MoveToStateInstantly(typeid(GameReadyState));
    Settle();
    // A screen that was taken down stays registered, so Get still finds it and only its active
    // flag has changed.
    EXPECT_FALSE(windows->Get<MainMenuWindow>()->GetSceneObject()->ActiveSelf());

    states->StartGame();
    Settle();
    GamePlayWindow* inGame = windows->Get<GamePlayWindow>();
    EXPECT_TRUE(Shown<GamePlayWindow>());
    states->WinGame();
    Settle();
    EXPECT_FALSE(inGame->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(Shown<GameWonWindow>());

    // Both state changes happen within one frame here, so the ready state is left again before any
    // frame has run in it.
    states->MoveToStateInstantly(typeid(GameReadyState));
    states->StartGame();
    Settle();
    EXPECT_EQ(windows->Get<GamePlayWindow>(), inGame) << "a second entry reuses the screen";
    EXPECT_TRUE(Shown<GamePlayWindow>());
    EXPECT_FALSE(windows->Get<GameWonWindow>()->GetSceneObject()->ActiveSelf());
    states->FailGame();
    Settle();
    EXPECT_TRUE(Shown<GameFailedWindow>());
    // The main menu, the game play, the won and the failed screen make four. A second game play
    // screen made on re-entry would make it five.
    EXPECT_EQ(windows->Windows().size(), 4u) << "one of each screen";
}

TEST_F(ScreensTest, ResultScreensWobbleTheirFacePanelWhileAlreadyVisible) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "failed");
        Finish(won);
        Frame();  // the screen registers
        BaseWindow* screen = won ? static_cast<BaseWindow*>(windows->Get<GameWonWindow>())
                                   : static_cast<BaseWindow*>(windows->Get<GameFailedWindow>());
        ASSERT_NE(screen, nullptr);
        // The two screens keep the panel in differently named fields, so it is fetched through the
        // concrete type, while the visibility check below needs only the base type.
        engine::RectTransform* panel = won ? windows->Get<GameWonWindow>()->smileRectTransform.Get()
                                             : windows->Get<GameFailedWindow>()->sadPanelRectTransform.Get();
        ASSERT_NE(panel, nullptr);
        float lowest = 0, highest = 0;
        bool visibleWhileTurned = false;
        // 90 frames of 1/60 s are 1.5 s, which covers the 1.1 s wobble and leaves time to see it
        // at rest.
        for (int frame = 0; frame < 90; ++frame) {
            Frame();
            const engine::Quat rotation = panel->GetTransform()->Rotation();
            const float angle = glm::degrees(glm::roll(rotation));
            lowest = std::min(lowest, angle);
            // The upper peak counts only once the panel has swung below -39 degrees, so what is
            // measured is the swing back to 20 and not a turn made before the dip.
            if (lowest < -39) highest = std::max(highest, angle);
            visibleWhileTurned = visibleWhileTurned || (screen->IsVisible() && std::abs(angle) > 1);
        }
        EXPECT_NEAR(lowest, -40, 1);
        EXPECT_NEAR(highest, 20, 1);
        EXPECT_TRUE(visibleWhileTurned) << "the screen does not wait for the wobble";
        const engine::Quat settled = panel->GetTransform()->Rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. w is the
        // cosine of half the angle, so this tolerance allows about half a degree.
        EXPECT_NEAR(std::abs(settled.w), 1, 1e-5f) << "upright again after 1.1 s";
    }
}

TEST_F(ScreensTest, EachLevelButtonLoadsOnceForTwoPressesPerShowing) {
    CountingLevelController* controller = PlaceLevels();
    Settle();
    Tap(ButtonOn<PlayButton, MainMenuWindow>());
    // The counting controller changes no state, so the menu is still up and the second press
    // reaches the same button.
    Tap(ButtonOn<PlayButton, MainMenuWindow>());
    EXPECT_EQ(controller->loads, 1) << "play";

    for (bool won : {true, false}) {
        // The second showing proves that the button can be pressed again once its screen has been
        // brought up anew, and not just once in its life.
        for (int showing = 0; showing < 2; ++showing) {
            Finish(won);
            Settle();
            // The count carries on from the earlier presses: 1 after the play button, then 2 and 3
            // for the won screen, 4 and 5 for the failed one.
            const int before = controller->loads;
            engine::RectTransform& button =
                won ? ButtonOn<RestartButton, GameWonWindow>() : ButtonOn<RestartButton, GameFailedWindow>();
            Tap(button);
            Tap(button);
            EXPECT_EQ(controller->loads, before + 1) << "one load per showing";
        }
    }
}

}  // namespace
}  // namespace uitest
