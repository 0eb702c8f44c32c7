// The autoplay player: which collectable it heads for, and playing a level through the real touch
// path (host input queue, UI event system, input listener, road controllers) with a stand-in body
// that takes collectables.
#include <cmath>
#include <vector>

#include "app/AutoplayPlayer.h"
#include "app/AutoplayTarget.h"
#include "app/LevelLoading.h"
#include "app/PlayerRunRecorder.h"
#include "gameplay/body/BodyController.h"
#include "framework/events/EventManager.h"
#include "flow/levels/LevelSystem.h"
#include "framework/Tolvar.h"
#include "framework/events/PlayerEvents.h"
#include "tests/app/LevelFixture.h"

namespace apptest {
namespace {

using puffrun::AutoplayPlayer;
using puffrun::AutoplayTarget;
using puffrun::BodyPart;
using puffrun::CollectableAhead;
using TolvarGames::Core::Tolvar;
using TolvarGames::Events::EventManager;

struct ChoiceCase {
    const char* name;
    std::vector<CollectableAhead> items;
    std::vector<BodyPart> taken;
    std::optional<size_t> expected;
};

TEST(AutoplayTargetTest, HeadsForTheNearestItemInReachPreferringPartsNotTakenYet) {
    const std::vector<ChoiceCase> cases = {
        {"the nearer of two new parts", {{BodyPart::Core, 5, 1}, {BodyPart::LeftArm, 3, -1}}, {}, 1},
        {"a new part before a nearer taken one",
         {{BodyPart::Core, 2, 0.5f}, {BodyPart::LeftArm, 6, -1}}, {BodyPart::Core}, 1},
        {"the nearest when every part is taken",
         {{BodyPart::Core, 4, 0}, {BodyPart::LeftArm, 3, 0}}, {BodyPart::Core, BodyPart::LeftArm}, 1},
        {"too far to the side for the road left", {{BodyPart::RightArm, 1, 1.3f}, {BodyPart::Core, 8, 1}}, {}, 1},
        {"just passed: the body still reaches it", {{BodyPart::LeftLeg, -0.2f, 0.3f}}, {}, 0},
        {"passed for good", {{BodyPart::LeftLeg, -0.5f, 0}}, {}, std::nullopt},
        {"beyond the look-ahead", {{BodyPart::All, AutoplayTarget::kLookAhead + 1, 0}}, {}, std::nullopt},
        {"nothing left", {}, {}, std::nullopt},
    };
    for (const ChoiceCase& c : cases) {
        auto rank = [&](BodyPart part) {
            const bool taken = std::find(c.taken.begin(), c.taken.end(), part) != c.taken.end();
            return AutoplayTarget::Rank(part, puffrun::NextObstacle::None, taken);
        };
        EXPECT_EQ(AutoplayTarget::Choose(c.items, rank), c.expected) << c.name;
    }
}

TEST(AutoplayTargetTest, BeforeAnObstacleThePartsItSpendsComeFirstThenAll) {
    using puffrun::NextObstacle;
    struct Case {
        NextObstacle next;
        BodyPart wanted;
    };
    // Every kind in reach, the wanted one furthest away; every part already taken once.
    const std::vector<CollectableAhead> items = {
        {BodyPart::Core, 1, 0},      {BodyPart::LeftLeg, 2, 0},  {BodyPart::RightArm, 3, 0},
        {BodyPart::LeftArm, 4, 0},   {BodyPart::RightLeg, 5, 0}, {BodyPart::All, 6, 0}};
    const Case cases[] = {{NextObstacle::Bars, BodyPart::RightArm},
                          {NextObstacle::Stairs, BodyPart::LeftLeg},
                          {NextObstacle::Head, BodyPart::Core},
                          {NextObstacle::Lava, BodyPart::All},
                          {NextObstacle::None, BodyPart::Core}};
    for (const Case& c : cases) {
        const auto choice = AutoplayTarget::Choose(
            items, [&](BodyPart part) { return AutoplayTarget::Rank(part, c.next, true); });
        ASSERT_TRUE(choice);
        EXPECT_EQ(items[*choice].part, c.wanted) << static_cast<int>(c.next);
    }
    // Before an obstacle, a part it spends wins over one never taken.
    EXPECT_GT(AutoplayTarget::Rank(BodyPart::LeftArm, NextObstacle::Bars, true),
              AutoplayTarget::Rank(BodyPart::Core, NextObstacle::Bars, false));
}

// Counts what reaches the event bus from the touch path.
struct InputCounter {
    int inputs = 0;
    int firstInputs = 0;
    void OnInput(const TolvarGames::Events::InputEvent&) { ++inputs; }
    void OnFirstInput(const TolvarGames::Events::FirstInputEvent&) { ++firstInputs; }
};

class AutoplayTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        EventManager::RegisterHandler(&counter, &InputCounter::OnInput);
        EventManager::RegisterHandler(&counter, &InputCounter::OnFirstInput);
    }
    // Frames until the base character reaches `z` (at most 20 s of them); the autoplay's presses and
    // the largest sideways offset it aimed at on the way are written down.
    void RunTo(const AutoplayPlayer& autoplay, float z) {
        for (int frame = 0; frame < 1200 && BaseZ() < z; ++frame) {
            Frame();
            for (const engine::PointerEvent& event : engine->GetInput().FrameEvents())
                if (event.pointerId == AutoplayPlayer::kPointerId && event.kind == engine::PointerEvent::Kind::Down)
                    ++presses;
            if (autoplay.TargetOffset() && std::fabs(*autoplay.TargetOffset()) > std::fabs(widestAim))
                widestAim = *autoplay.TargetOffset();
        }
        ASSERT_GE(BaseZ(), z) << "the run stalled";
    }

    InputCounter counter;
    int presses = 0;
    float widestAim = 0;
};

TEST_F(AutoplayTest, StartsTheRunByTouchSteersOntoTheItemAndBackToTheMiddle) {
    Open(TwoPartLevel(Item("Left", "LeftArm", -1.2f, 9)));
    AutoplayPlayer autoplay(*engine);

    // Out of touch from the middle (sphere radii 0.4 + 0.5 < 1.2): taken only if steered there.
    RunTo(autoplay, 10);
    EXPECT_EQ(counter.firstInputs, 1);
    EXPECT_GT(counter.inputs, 20) << "the steering travels as pointer notifications";
    EXPECT_EQ(presses, 1);
    EXPECT_NEAR(widestAim, -1.2f, 0.01f);
    EXPECT_EQ(autoplay.Tally().TakenCount(BodyPart::LeftArm), 1);

    // With nothing left ahead, the middle of the road is the aim.
    RunTo(autoplay, 18);
    ASSERT_TRUE(autoplay.TargetOffset());
    EXPECT_FLOAT_EQ(*autoplay.TargetOffset(), 0);
    EXPECT_NEAR(Sideways(), 0, 0.3f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(AutoplayTest, LiftsTheFingerAtTheScreenEdgeAndPressesAgainToSteerOn) {
    // On a narrow screen a finger has 60 pixels to either side of the middle: 0.84 units of steering
    // on the first part, short of touching the item (it needs 1.8 - 0.9).
    engine->GetApplication().SetScreenSize(150, 300);
    Open(TwoPartLevel(Item("Far", "RightLeg", 1.8f, 12)));
    AutoplayPlayer autoplay(*engine);

    RunTo(autoplay, 13);
    EXPECT_GE(presses, 2);
    EXPECT_EQ(autoplay.Tally().TakenCount(BodyPart::RightLeg), 1);
}

TEST_F(AutoplayTest, TakesEveryKindOfCollectableAndWinsTheDemoLevel) {
    // The game as it starts: the initial scene's systems load the demo as the only level.
    engine->Scenes().LoadScene("scenes/Init.json");
    puffrun::PlayOnly(*Tolvar::GetSystem<TolvarGames::Levels::LevelSystem>(),
                      puffrun::LoadLevelFile(*engine, "levels/demo.json"));
    puffrun::PlayerRunRecorder recorder(*engine);
    AutoplayPlayer autoplay(*engine);
    for (int frame = 0; frame < 120 && !player; ++frame) {
        Frame();
        player = engine::FindFirstObjectOfType<PlayerRoadFollower>();
    }
    ASSERT_TRUE(player);
    // Up the stairs, before any lava: what it took has puffed up every part.
    RunTo(autoplay, 70);
    const auto* body = engine::FindFirstObjectOfType<TolvarGames::GamePlay::Player::Body::BodyController>();
    for (const TolvarGames::GamePlay::Player::Body::BaseBodyPart* part :
         {static_cast<const TolvarGames::GamePlay::Player::Body::BaseBodyPart*>(body->core.Get()),
          static_cast<const TolvarGames::GamePlay::Player::Body::BaseBodyPart*>(body->leftArm.Get()),
          static_cast<const TolvarGames::GamePlay::Player::Body::BaseBodyPart*>(body->rightArm.Get()),
          static_cast<const TolvarGames::GamePlay::Player::Body::BaseBodyPart*>(body->leftLeg.Get()),
          static_cast<const TolvarGames::GamePlay::Player::Body::BaseBodyPart*>(body->rightLeg.Get())})
        EXPECT_GT(part->GetInflationRate(), 0) << part->Name();

    RunTo(autoplay, 120);
    // Up to the win (the autoplay then presses the won screen's button and the level starts again).
    for (int frame = 0; frame < 600 && recorder.Outcome()["result"] == "running"; ++frame) Frame();
    for (BodyPart part : puffrun::CollectableTally::kParts)
        EXPECT_GE(recorder.Tally().TakenCount(part), 1) << engine::EnumName(part);
    EXPECT_EQ(recorder.RoadParts(), 7);
    EXPECT_EQ(recorder.Outcome()["result"], "won");
    EXPECT_EQ(recorder.Outcome()["roadPart"], "LevelEnd");
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(AutoplayTest, NeglectSteersDownTheMiddleAndReachesForNothing) {
    Open(TwoPartLevel(Item("Left", "LeftArm", -1.2f, 9) + "," + Item("Right", "RightLeg", 1.2f, 15)));
    AutoplayPlayer autoplay(*engine, puffrun::AutoplayMode::Neglect);
    RunTo(autoplay, 30);
    EXPECT_EQ(counter.firstInputs, 1) << "it still starts the run";
    EXPECT_FLOAT_EQ(widestAim, 0);
    EXPECT_NEAR(Sideways(), 0, 0.05f);
    EXPECT_EQ(autoplay.Tally().TakenCount(BodyPart::LeftArm), 0);
    EXPECT_EQ(autoplay.Tally().TakenCount(BodyPart::RightLeg), 0);
}

// How many of the items the next obstacle needs are let go, and what is then taken of them.
struct SkipCase {
    int skip;
    int coresTaken;
    int skipped;
};

class AutoplaySkipTest : public AutoplayTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(AutoplaySkipTest, LetsTheFirstItemsTheNextObstacleNeedsGoByAndTakesTheRest) {
    // Two cores before a head beam, one on each side, and between them an arm the beam does not need.
    Open(TwoPartLevel(Item("FirstCore", "Core", -1.2f, 8) + "," + Item("Arm", "LeftArm", 1.2f, 13) + "," +
                      Item("SecondCore", "Core", 1.2f, 18) + "," +
                      R"({"name": "Beam", "template": "obstacles/HeadObstacle.json", "position": [0, 0, 30]})"));
    AutoplayPlayer autoplay(*engine, puffrun::AutoplayMode::Skip, GetParam().skip);
    RunTo(autoplay, 24);
    EXPECT_EQ(autoplay.Tally().TakenCount(BodyPart::Core), GetParam().coresTaken);
    EXPECT_EQ(autoplay.Skipped(), GetParam().skipped);
    // The arm is not needed, so never let go: it is taken on the way whatever the skip.
    EXPECT_EQ(autoplay.Tally().TakenCount(BodyPart::LeftArm), 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, AutoplaySkipTest,
                         ::testing::Values(SkipCase{0, 2, 0}, SkipCase{1, 1, 1}, SkipCase{2, 0, 2},
                                           SkipCase{5, 0, 2}),
                         [](const ::testing::TestParamInfo<SkipCase>& info) {
                             return "Skip" + std::to_string(info.param.skip);
                         });

}  // namespace
}  // namespace apptest
