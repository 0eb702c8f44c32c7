// The enter trigger at the start of a road part, with real trigger volumes: one hand-over per
// enabling however many of the player's colliders pass, nothing for colliders without a follower.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/road/BaseRoadMovementController.h"
#include "gameplay/road/RoadPartEnterTrigger.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using TolvarGames::GamePlay::Road::BaseRoadMovementController;
using TolvarGames::GamePlay::Road::IRoadFollower;
using TolvarGames::GamePlay::Road::RoadPartEnterTrigger;

// Counts hand-overs but still passes each one on to the real controller, so DoControl() reports a
// genuine take-over and the tests see both how often and whether control was taken.
class CountingController : public BaseRoadMovementController {
public:
    int takes = 0;
    void TakeControl(IRoadFollower& follower) override {
        ++takes;
        BaseRoadMovementController::TakeControl(follower);
    }
};

class EnterTriggerTest : public RoadTest {
protected:
    // The player waits at z = -5, well clear of the trigger box. The box is 1 deep around the
    // origin, so it covers z from -0.5 to 0.5, while the hands with radius 0.2 reach only to z =
    // -4.8.
    void SetUp() override {
        RoadTest::SetUp();
        player = MakePlayer(Vec3(0, 0, -5));
        // Two hands of one kinematic body, as the physical character has many colliders.
        body = player.physical->GetSceneObject()->AddComponent<engine::Rigidbody>();
        // Kinematic, so the body goes exactly where MoveTo puts it and neither gravity nor
        // contacts disturb the positions.
        body->SetKinematic(true);
        // Both hands sit at the same z, so a move along the road brings them into the box in the
        // same physics step.
        for (float x : {-0.3f, 0.3f}) {
            auto* hand = SceneObject::Create("Hand", player.physical->GetSceneObject());
            hand->GetTransform()->SetLocalPosition(Vec3(x, 0, 0));
            hand->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        }
        auto* part = SceneObject::Create("Next");
        auto* controllerObject = SceneObject::Create("Controller", part);
        controllerObject->AddComponent<engine::SplineFollower>();
        controller = controllerObject->AddComponent<CountingController>();
        auto* enter = SceneObject::Create("Enter", part);
        auto* box = enter->AddComponent<engine::BoxCollider>();
        box->SetTrigger(true);
        box->SetSize(Vec3(4, 2, 1));
        trigger = enter->AddComponent<RoadPartEnterTrigger>();
        trigger->roadMovementController = controller;
    }
    // MovePosition only sets the target; the step carries the body there and reports the trigger
    // contacts. Expectations may therefore follow directly after the call.
    void MoveTo(engine::Rigidbody* mover, Vec3 at) {
        mover->MovePosition(at);
        PhysicsStep();
    }

    TestPlayer player;
    engine::Rigidbody* body = nullptr;
    CountingController* controller = nullptr;
    RoadPartEnterTrigger* trigger = nullptr;
};

TEST_F(EnterTriggerTest, TwoCollidersOfThePlayerInOneStepHandOverOnce) {
    MoveTo(body, Vec3(0, 0, 0));
    // A second step that stays inside: the hands now end at z = 0.4, short of the box's edge at
    // 0.5. A late or repeated hand-over would show up here.
    MoveTo(body, Vec3(0, 0, 0.2f));
    EXPECT_EQ(controller->takes, 1);
    EXPECT_TRUE(controller->DoControl());
    EXPECT_FALSE(trigger->canEnter);
}

TEST_F(EnterTriggerTest, AColliderWithoutAFollowerLeavesTheTriggerArmed) {
    auto* ball = SceneObject::Create("Ball");
    ball->GetTransform()->SetPosition(Vec3(0, 0, -5));
    auto* ballBody = ball->AddComponent<engine::Rigidbody>();
    ballBody->SetKinematic(true);
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    // The ball stays in the box while the player enters, so its presence must not use up the one
    // hand-over either.
    MoveTo(ballBody, Vec3(0));
    EXPECT_TRUE(trigger->canEnter);
    MoveTo(body, Vec3(0));
    EXPECT_EQ(controller->takes, 1);
}

TEST_F(EnterTriggerTest, EnablingTheTriggerAgainArmsItForOneMoreHandOver) {
    MoveTo(body, Vec3(0));
    MoveTo(body, Vec3(0, 0, -5));
    MoveTo(body, Vec3(0));
    EXPECT_EQ(controller->takes, 1);
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
    // The body was still inside when the trigger was enabled again, so it has to leave first for
    // the next move to be a fresh entry.
    MoveTo(body, Vec3(0, 0, -5));
    MoveTo(body, Vec3(0));
    EXPECT_EQ(controller->takes, 2);
}

TEST_F(EnterTriggerTest, ATriggerWithoutItsControllerLogsAndStaysArmed) {
    trigger->roadMovementController = nullptr;
    MoveTo(body, Vec3(0));
    // A failed attempt does not disarm the trigger, which is why the second hand tries as well and
    // logs its own message.
    EXPECT_TRUE(trigger->canEnter);
    // One message per collider pair that entered.
    EXPECT_THAT(Errors(), testing::AllOf(testing::SizeIs(2), testing::Each(std::string(
                                                                 "RoadPartEnterTrigger on Enter has no road "
                                                                 "movement controller"))));
}

}  // namespace
}  // namespace roadtest
