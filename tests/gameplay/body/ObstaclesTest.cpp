// The obstacles: the lava's timer and its inLava flag, the head obstacle's single strike, and the
// level-end trigger, which only a player's collider sets off.
#include "engine/haptics/HapticPattern.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "gameplay/body/PlayerEnding.h"
#include "gameplay/body/obstacles/HeadObstacleTrigger.h"
#include "gameplay/body/obstacles/LavaObstacle.h"
#include "gameplay/body/obstacles/LevelEndGameWinTrigger.h"
#include "gameplay/road/PlayerLevelEndMovementController.h"
#include "tests/gameplay/body/PlayerRigFixture.h"

namespace bodytest {
namespace {

using engine::HapticPattern;
using TolvarGames::GamePlay::Obstacles::HeadObstacleTrigger;
using TolvarGames::GamePlay::Obstacles::LavaObstacle;
using TolvarGames::GamePlay::Obstacles::LevelEndGameWinTrigger;
using TolvarGames::GamePlay::Player::PlayerEnding;
using TolvarGames::GamePlay::Road::PlayerLevelEndMovementController;

class ObstaclesTest : public PlayerRigTest {
protected:
    void SetUp() override {
        PlayerRigTest::SetUp();
        BuildPlayer();
    }
    // A trigger box over the bones from x = `fromX` to `toX` (the bones lie at x = 0 .. 4, y = 1),
    // tall enough to hold them while the base character settles on a road.
    template <class C>
    C* Zone(const std::string& name, float fromX, float toX) {
        SceneObject* object = Object(name, Vec3((fromX + toX) / 2, 1, 0));
        object->SetActive(false);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(toX - fromX, 3, 1));
        box->SetTrigger(true);
        C* component = object->AddComponent<C>();
        object->SetActive(true);
        return component;
    }
    // A kinematic ball of no player, for triggers to ignore.
    engine::Rigidbody* Stranger(Vec3 at) {
        engine::Rigidbody* ball = Ball("Stranger", at, 1, false);
        ball->SetKinematic(true);
        return ball;
    }
    float CoreRate() const { return body->core->GetInflationRate(); }
    // A straight 40-unit level-end run under the player, not yet in control.
    PlayerLevelEndMovementController* LevelEnd() {
        SceneObject* root = Object("LevelEnd", Vec3(0, 0, -0.5f));
        root->SetActive(false);
        root->AddComponent<engine::Spline>()->SetPoints({Vec3(0), Vec3(0, 0, 40)});
        SceneObject* controllerObject = Object("Controller", Vec3(0, 0, -0.5f), root);
        controllerObject->AddComponent<engine::SplineFollower>()->follow = false;
        auto* levelEnd = controllerObject->AddComponent<PlayerLevelEndMovementController>();
        levelEnd->leftRightOffset = engine::Vec2(-2, 2);
        root->SetActive(true);
        return levelEnd;
    }
    // Physics steps until the core's rate changes (a lava hit), at most `limit`; 0 if none came.
    int StepsToNextHit(int limit) {
        const float before = CoreRate();
        for (int step = 1; step <= limit; ++step) {
            PhysicsStep();
            if (CoreRate() != before) return step;
        }
        return 0;
    }
};

TEST_F(ObstaclesTest, LavaHitsOnThe23rdStepInItThenEvery23) {
    SetRates(100, 100, 100, 100, 100);
    // No collider in it: the flag alone drives the timer.
    auto* lava = Zone<LavaObstacle>("Lava", 10, 12);
    lava->inLava = true;
    PhysicsStep(22);  // 0.44 s is not past 0.45
    EXPECT_FLOAT_EQ(CoreRate(), 100);
    PhysicsStep();
    EXPECT_FLOAT_EQ(CoreRate(), 93);
    PhysicsStep(22);
    EXPECT_FLOAT_EQ(CoreRate(), 93);
    PhysicsStep();
    EXPECT_FLOAT_EQ(CoreRate(), 86);
    EXPECT_EQ(HapticCount(HapticPattern::MediumImpact), 2);

    // Out of the lava the time stands and counts on at the next visit.
    PhysicsStep(10);
    lava->inLava = false;
    PhysicsStep(50);
    lava->inLava = true;
    PhysicsStep(12);
    EXPECT_FLOAT_EQ(CoreRate(), 86);
    PhysicsStep();
    EXPECT_FLOAT_EQ(CoreRate(), 79);
}

TEST_F(ObstaclesTest, ALeavingColliderClearsInLavaAndTheNextStayOfAnotherSetsItAgain) {
    auto* lava = Zone<LavaObstacle>("Lava", 10, 14);
    engine::Rigidbody* first = Stranger(Vec3(11, 1, 0));
    engine::Rigidbody* second = Stranger(Vec3(13, 1, 0));
    PhysicsStep(2);
    EXPECT_TRUE(lava->inLava);
    lava->OnTriggerExit(*first->GetComponent<engine::Collider>());
    EXPECT_FALSE(lava->inLava) << "although the other is still inside";

    // The physics reports the one leaving before the stays of that step, so the remaining
    // collider keeps the lava burning without a step lost.
    first->GetTransform()->SetPosition(Vec3(30, 1, 0));
    const float before = lava->timeInLava;
    PhysicsStep(2);
    EXPECT_TRUE(lava->inLava);
    EXPECT_GT(lava->timeInLava, before);

    // With both gone the flag stays clear and the time stands.
    second->GetTransform()->SetPosition(Vec3(30, 1, 3));
    PhysicsStep();
    EXPECT_FALSE(lava->inLava);
    const float left = lava->timeInLava;
    PhysicsStep(5);
    EXPECT_FLOAT_EQ(lava->timeInLava, left);
}

TEST_F(ObstaclesTest, AHeadObstacleStrikesOnceForTwoBodyCollidersAndIgnoresStrangers) {
    SetRates(20, 0, 0, 0, 0);
    Stranger(Vec3(6, 1, 0));
    auto* head = Zone<HeadObstacleTrigger>("Beam", 5.5f, 6.5f);
    PhysicsStep();
    EXPECT_TRUE(head->canEnter) << "a collider without a body controller leaves it armed";

    // The core and left arm bones (x = 0 and 1) enter in the same step.
    head->GetTransform()->SetPosition(Vec3(0.5f, 1, 0));
    head->GetComponent<engine::BoxCollider>()->SetSize(Vec3(1.6f, 1, 1));
    PhysicsStep(3);
    EXPECT_FLOAT_EQ(CoreRate(), 16);
    EXPECT_FALSE(head->canEnter);
    EXPECT_EQ(HapticCount(HapticPattern::MediumImpact), 1);
    EXPECT_EQ(player->Ending(), PlayerEnding::Running);
}

TEST_F(ObstaclesTest, AHeadHitLeavingTheCoreBelow3FailsThePlayer) {
    for (const auto& [core, ending] : {std::pair{7.0f, PlayerEnding::Running}, std::pair{6.5f, PlayerEnding::Head}}) {
        SCOPED_TRACE(core);
        SetRates(core, 0, 0, 0, 0);
        auto* head = Zone<HeadObstacleTrigger>("Beam", -0.3f, 0.3f);
        PhysicsStep();
        EXPECT_FLOAT_EQ(CoreRate(), core - 4);
        EXPECT_EQ(player->Ending(), ending);
        engine::DestroyImmediate(head->GetSceneObject());
    }
    EXPECT_FALSE(follower->Follow());
    EXPECT_TRUE(player->IsAlive());
}

TEST_F(ObstaclesTest, TheLevelEndTriggerWinsForAPlayerColliderOnlyAndOnce) {
    auto* levelEnd = LevelEnd();
    follower->TakeRoadFollowerControl(*levelEnd);

    Stranger(Vec3(20, 1, 0));
    auto* finish = Zone<LevelEndGameWinTrigger>("Finish", 19.5f, 20.5f);
    finish->levelEnd = levelEnd;
    PhysicsStep();
    EXPECT_TRUE(finish->canEnter);
    EXPECT_TRUE(levelEnd->DoControl());

    finish->GetTransform()->SetPosition(Vec3(0, 1, 0));
    PhysicsStep();
    EXPECT_FALSE(finish->canEnter);
    EXPECT_EQ(player->Ending(), PlayerEnding::Won);
    EXPECT_FALSE(levelEnd->DoControl());
    EXPECT_EQ(states->GamesWon(), 1);
    EXPECT_TRUE(animator->GetBool("Win"));
}

// The step of the first lava hit and of the second, counted from the start of the time in lava:
// a hit comes on the step whose time passes the interval (exactly the interval is not enough),
// then the time starts again from 0.
TEST_F(ObstaclesTest, LavaHitsOnTheStepThatPassesTheIntervalForEveryStepLength) {
    struct Case {
        bool levelEndRun;  // the level-end run's 0.55 s, or a lava pool's 0.45 s
        double step;
        int first, second;
    };
    const Case cases[] = {
        {true, 0.02, 28, 56},  {true, 0.05, 12, 24},  {true, 0.01, 56, 112},
        {false, 0.02, 23, 46}, {false, 0.05, 10, 20}, {false, 0.01, 46, 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.levelEndRun ? "level-end run" : "lava pool") + " at " + std::to_string(c.step) + " s");
        engine->GetTime().SetPhysicsStepSeconds(c.step);
        SetRates(100, 100, 100, 100, 100);
        SceneObject* timer = nullptr;
        if (c.levelEndRun) {
            auto* levelEnd = LevelEnd();
            follower->follow = true;
            follower->TakeRoadFollowerControl(*levelEnd);
            ASSERT_TRUE(levelEnd->DoControl());
            timer = levelEnd->GetTransform()->Parent()->GetSceneObject();
        } else {
            auto* lava = Zone<LavaObstacle>("Lava", 10, 12);  // away from the bones: the flag alone drives it
            lava->inLava = true;
            timer = lava->GetSceneObject();
        }
        const int first = StepsToNextHit(200);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(first + StepsToNextHit(200), c.second);
        engine::DestroyImmediate(timer);
    }
}

// Once the run is over, won or failed, no lava burns any more and no second result follows.
TEST_F(ObstaclesTest, AHeadFailureOnTheLevelEndRunStaysAFailure) {
    SetRates(2, 10, 10, 0, 0);
    auto* levelEnd = LevelEnd();
    follower->TakeRoadFollowerControl(*levelEnd);
    auto* beam = Zone<HeadObstacleTrigger>("Beam", -0.3f, 0.3f);
    PhysicsStep();
    ASSERT_EQ(player->Ending(), PlayerEnding::Head);
    ASSERT_EQ(states->GamesFailed(), 1);
    engine::DestroyImmediate(beam->GetSceneObject());

    // Left to itself the run's timer would burn the arms down and win on the hit after.
    PhysicsStep(200);
    EXPECT_FLOAT_EQ(body->leftArm->GetInflationRate(), 10) << "the lava no longer burns";
    EXPECT_FLOAT_EQ(body->rightArm->GetInflationRate(), 10);
    // The body reaching the finish wins nothing either.
    auto* finish = Zone<LevelEndGameWinTrigger>("Finish", -0.5f, 4.5f);
    finish->levelEnd = levelEnd;
    finish->GetTransform()->SetPosition(follower->PhysicalCharacter()->Position());
    PhysicsStep(2);
    EXPECT_EQ(states->GamesWon(), 0);
    EXPECT_EQ(states->GamesFailed(), 1);
    EXPECT_TRUE(states->IsGameFailed());
    EXPECT_EQ(player->Ending(), PlayerEnding::Head);
    EXPECT_FALSE(animator->GetBool("Win"));
    EXPECT_EQ(HapticCount(HapticPattern::Success), 0);
}

TEST_F(ObstaclesTest, NoLavaBurnsAfterTheRunIsOver) {
    // A pool that has failed the player once fails it no more; a win is not followed by a failure.
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "after a win" : "after a lava failure");
        engine::DestroyImmediate(player->GetSceneObject());
        BuildPlayer();
        const int wonBefore = states->GamesWon();
        const int failedBefore = states->GamesFailed();
        if (won) {
            auto* levelEnd = LevelEnd();
            follower->TakeRoadFollowerControl(*levelEnd);
            levelEnd->OnGameWon();
            ASSERT_EQ(player->Ending(), PlayerEnding::Won);
        }
        auto* lava = Zone<LavaObstacle>("Lava", 10, 12);
        lava->inLava = true;
        PhysicsStep(23);
        EXPECT_EQ(player->Ending(), won ? PlayerEnding::Won : PlayerEnding::Lava);
        PhysicsStep(200);
        EXPECT_EQ(states->GamesFailed() - failedBefore, won ? 0 : 1);
        EXPECT_EQ(states->GamesWon() - wonBefore, won ? 1 : 0);
        EXPECT_EQ(HapticCount(HapticPattern::HeavyImpact), won ? 0 : 1);
        EXPECT_EQ(states->IsGameWon(), won);
        engine::DestroyImmediate(lava->GetSceneObject());
    }
}

}  // namespace
}  // namespace bodytest
