// Hand tutorials: touches only once shown, the game starting on the touch, the way back to the
// pool, each hand's animation, and the tutorial that comes with the ready state.
#include "engine/pool/ObjectPools.h"
#include "tests/ui/WindowsFixture.h"
#include "ui/screens/StaticMainCanvas.h"
#include "ui/tutorials/EightSlideHandTutorial.h"
#include "ui/tutorials/SwipeHandTutorial.h"
#include "ui/tutorials/SwipeTutorialOnReady.h"
#include "ui/tutorials/TapHandTutorial.h"
#include "ui/tutorials/TutorialSystem.h"
#include "ui/windows/IWindowExtentions.h"

namespace uitest {
namespace {

using namespace TolvarGames::Windows;
using namespace TolvarGames::Windows::Tutorial;
using namespace TolvarGames::GameStates;

class TutorialTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        windows = PlaceWindows();
        // The three hand templates have to be in the list before a test asks for a tutorial, as
        // ForceGet makes its instances from them.
        tutorials = Place<TutorialSystem>("TutorialSystem", [&](TutorialSystem& system) {
            for (const char* path : {"ui/tutorials/SwipeHandTutorial.json", "ui/tutorials/TapHandTutorial.json",
                                     "ui/tutorials/EightSlideHandTutorial.json"})
                system.handTutorialPrefabs.push_back(Load(path));
        });
        states = PlaceStates();
        // Tutorials are parented under this canvas's safe area, so it is made first, and the frame
        // after it lets it register with the window system.
        windows->ForceGet<StaticMainCanvas>();
        Frame();
        states->MoveToStateInstantly(typeid(GameReadyState));  // the main menu goes
        Frame(3);
    }

    // Hands back the tutorial already on show or a newly spawned one, then starts its appearing.
    // It returns before the fade has run, so a test that needs touches to count has to wait for
    // FadedIn.
    template <class T>
    T* ShowTutorial() {
        T* tutorial = tutorials->ForceGet<T>();
        IWindowExtentions::Show(tutorial);
        return tutorial;
    }
    bool FadedIn(BaseHandTutorial& tutorial) { return tutorial.IsVisible() && tutorial.CanvasGroup()->alpha >= 1; }

    WindowSystem* windows = nullptr;
    TutorialSystem* tutorials = nullptr;
    GameStateSystem* states = nullptr;
};

TEST_F(TutorialTest, ATouchCountsOnlyOnceTheTutorialHasAppearedAndThenStartsTheGame) {
    SwipeHandTutorial* tutorial = ShowTutorial<SwipeHandTutorial>();
    EXPECT_EQ(tutorial->CanvasGroup()->alpha, 0);
    // A tap takes two frames, one for down and one for up, and both must fall within the fade for
    // this check to mean anything.
    Tap(*tutorial->RectTransform());  // lands while it is still appearing
    EXPECT_FALSE(states->IsGamePlaying());
    EXPECT_FALSE(tutorial->IsDisappearing());

    FramesUntil([&] { return FadedIn(*tutorial); });
    EXPECT_EQ(tutorials->ForceGet<SwipeHandTutorial>(), tutorial) << "the visible one is reused";
    Tap(*tutorial->RectTransform());
    EXPECT_TRUE(states->IsGamePlaying());
    // Exactly one start also shows that the early tap was dropped and not kept for later.
    EXPECT_EQ(states->GamesStarted(), 1);

    auto& pools = engine->Service<engine::ObjectPools>();
    // The wait gives up after 600 frames without failing, so the state is checked once more on the
    // next line.
    FramesUntil([&] { return !pools.IsSpawned(tutorial->GetSceneObject()); });
    EXPECT_FALSE(pools.IsSpawned(tutorial->GetSceneObject())) << "faded out and back in its pool";
    // The pool keeps the object alive, so the old pointer can still be read. The alpha is back at
    // zero, ready for the next fade in.
    EXPECT_EQ(tutorial->CanvasGroup()->alpha, 0);

    SwipeHandTutorial* again = tutorials->ForceGet<SwipeHandTutorial>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(pools.IsSpawned(again->GetSceneObject())) << "spawned anew (the pool may reuse the object)";
    // A trip through the pool must not lose the place in the hierarchy: the respawned tutorial
    // hangs under the safe area again.
    EXPECT_EQ(again->GetSceneObject()->Parent(),
              windows->Get<StaticMainCanvas>()->SafeAreaRectTransform()->GetSceneObject());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TutorialTest, EachHandLoopsItsOwnMovement) {
    struct Extents {
        // The bounds start inside out, so the first sampled position replaces both of them.
        engine::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
        float lowestScale = 1e9f, highestRing = 0;
    };
    // Samples a hand for 240 frames, 4 s at 1/60 s each, and keeps the extremes. Sampling begins
    // after the fade in, and a null ring leaves highestRing at 0.
    auto track = [&](BaseHandTutorial& tutorial, engine::Transform* ring) {
        Extents seen;
        FramesUntil([&] { return FadedIn(tutorial); });
        for (int frame = 0; frame < 240; ++frame) {
            Frame();
            // The local position is in the same space as leftTo and rightTo, which the swipe's
            // extremes are compared with.
            const engine::Vec3 at = tutorial.handRectTransform->GetTransform()->LocalPosition();
            seen.low = glm::min(seen.low, engine::Vec2(at));
            seen.high = glm::max(seen.high, engine::Vec2(at));
            seen.lowestScale = std::min(seen.lowestScale, tutorial.handRectTransform->GetTransform()->LocalScale().x);
            if (ring) seen.highestRing = std::max(seen.highestRing, ring->LocalScale().x);
        }
        return seen;
    };

    SwipeHandTutorial* swipe = ShowTutorial<SwipeHandTutorial>();
    Extents swung = track(*swipe, nullptr);
    EXPECT_NEAR(swung.low.x, swipe->leftTo.x, 2);
    EXPECT_NEAR(swung.high.x, swipe->rightTo.x, 2);

    // The test does not take the previous tutorial down first; track reads only the hand it is
    // given.
    TapHandTutorial* tap = ShowTutorial<TapHandTutorial>();
    Extents pressed = track(*tap, tap->tapRectTransform->GetTransform());
    // The press shows as the hand shrinking to 0.8 of its size, while the ring grows to its full
    // scale of 1.
    EXPECT_NEAR(pressed.lowestScale, 0.8f, 0.02f);
    EXPECT_NEAR(pressed.highestRing, 1, 0.02f);

    EightSlideHandTutorial* eight = ShowTutorial<EightSlideHandTutorial>();
    Extents traced = track(*eight, nullptr);
    EXPECT_GT(traced.high.x - traced.low.x, 400) << "both loops of the eight, side by side";
    EXPECT_GT(traced.high.y - traced.low.y, 250);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TutorialTest, TheReadyStateBringsUpTheSwipeTutorialUnderTheSafeArea) {
    Place<SwipeTutorialOnReady>("ReadyTutorial");
    // SetUp has already entered the ready state, before this component existed. Going back to the
    // initial state makes the next line a real entry that the component can react to.
    states->MoveToStateInstantly(typeid(GameInitialState));
    states->MoveToStateInstantly(typeid(GameReadyState));
    Frame();
    // Get never creates anything, so a tutorial found here was brought up by the component and not
    // by the test.
    auto* tutorial = windows->Get<SwipeHandTutorial>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetSceneObject()->Parent(),
              windows->Get<StaticMainCanvas>()->SafeAreaRectTransform()->GetSceneObject());
    FramesUntil([&] { return FadedIn(*tutorial); });
    Tap(*tutorial->RectTransform());
    EXPECT_TRUE(states->IsGamePlaying());
}

}  // namespace
}  // namespace uitest
