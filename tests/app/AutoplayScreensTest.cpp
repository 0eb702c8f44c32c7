// The autoplay's taps on the screens: the hand tutorial once it is fully shown, the result screen's
// button once that screen is, and nothing while the level is played.
#include "app/AutoplayScreens.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/screens/GameWonWindow.h"
#include "ui/screens/RestartButton.h"
#include "ui/screens/StaticMainCanvas.h"
#include "ui/tutorials/SwipeHandTutorial.h"
#include "ui/tutorials/SwipeTutorialOnReady.h"
#include "ui/tutorials/TutorialSystem.h"

namespace apptest {
namespace {

using namespace TolvarGames::Windows;
using namespace TolvarGames::GameStates;

class AutoplayScreensTest : public uitest::WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        windows = PlaceWindows();
        Place<Tutorial::TutorialSystem>("TutorialSystem", [&](Tutorial::TutorialSystem& system) {
            system.handTutorialPrefabs.push_back(Load("ui/tutorials/SwipeHandTutorial.json"));
        });
        Place<Tutorial::SwipeTutorialOnReady>("ReadyTutorial");
        states = PlaceStates();
        windows->ForceGet<StaticMainCanvas>();
        Frame();
    }
    // Frames with the autoplay deciding at the end of each, until `done`; whether it got there.
    template <class F>
    bool PlayUntil(puffrun::AutoplayScreens& screens, F&& done) {
        for (int frame = 0; frame < 300 && !done(); ++frame) {
            Frame();
            screens.Update();
        }
        return done();
    }

    WindowSystem* windows = nullptr;
    GameStateSystem* states = nullptr;
};

TEST_F(AutoplayScreensTest, TapsTheTutorialAndTheResultButtonOnceEachIsFullyShown) {
    puffrun::AutoplayScreens screens(*engine);
    states->MoveToStateInstantly(typeid(GameReadyState));
    Frame();
    auto* tutorial = windows->Get<Tutorial::SwipeHandTutorial>();
    ASSERT_NE(tutorial, nullptr);
    float alphaAtStart = 0;
    ASSERT_TRUE(PlayUntil(screens, [&] {
        alphaAtStart = tutorial->CanvasGroup()->alpha;
        return states->IsGamePlaying();
    }));
    EXPECT_EQ(alphaAtStart, 1) << "tapped only once faded in";
    EXPECT_FALSE(screens.Update()) << "the steering has the finger while the level is played";

    states->WinGame();
    auto* button = [&] {
        Frame();
        return windows->Get<GameWonWindow>()->GetSceneObject()->GetComponentInChildren<RestartButton>();
    }();
    ASSERT_TRUE(PlayUntil(screens, [&] { return !button->canRestart; }));
    EXPECT_EQ(screens.Taps(), 2);
    for (int frame = 0; frame < 30; ++frame) screens.Update();
    EXPECT_EQ(screens.Taps(), 2) << "one tap per showing";
}

}  // namespace
}  // namespace apptest
