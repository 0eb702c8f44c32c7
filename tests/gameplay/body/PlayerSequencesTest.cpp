// The player's sequences: running on the first input, the stair and bar failures with their timing,
// the ragdoll failure and the win, and what each leaves of the player.
#include <functional>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/body/CharacterJointHelper.h"
#include "gameplay/body/ILevelCamera.h"
#include "gameplay/body/LocalConstantForce.h"
#include "gameplay/body/PlayerEnding.h"
#include "tests/gameplay/body/PlayerRigFixture.h"

namespace bodytest {
namespace {

using TolvarGames::Events::EventManager;
using TolvarGames::Events::ExitRoadEvent;
using TolvarGames::Events::FirstInputEvent;
using TolvarGames::GamePlay::Player::ILevelCamera;
using TolvarGames::GamePlay::Player::Physics::CharacterJointHelper;
using TolvarGames::GamePlay::Player::Physics::LocalConstantForce;

// Calls the player's start, failure and win handlers directly and checks what each leaves behind:
// animator bools, road following, exit events, the count of games won or failed, and the ragdoll.
// The fixture counts ExitRoadEvents and reads the ragdoll state from the parts' followers, while
// the camera here counts its resets. Time moves on only through Frame and PhysicsStep, so a check
// placed right after a handler sees its immediate effect and delays can be counted in frames.
class CountingCamera : public engine::Component, public ILevelCamera {
public:
    void SetToDefault() override { ++resets; }
    int resets = 0;
};

class PlayerSequencesTest : public PlayerRigTest {
protected:
    void SetUp() override {
        PlayerRigTest::SetUp();
        BuildPlayer();
        EventManager::RegisterHandler(this, &PlayerSequencesTest::OnExitRoad);
        // The force sits on the same object as the core's first follower, so body->core must exist
        // before this line. The stair and ball failures are expected to switch it off, the bar
        // failure to leave it on.
        constantForce = body->core->targetFollower.front()->GetSceneObject()->AddComponent<LocalConstantForce>();
    }
    void TearDown() override {
        // Unregistered before the base teardown, so an event sent while the rig is taken down
        // can't reach this fixture.
        EventManager::UnregisterHandler(this, &PlayerSequencesTest::OnExitRoad);
        PlayerRigTest::TearDown();
    }
    void OnExitRoad(const ExitRoadEvent&) { ++exits; }
    // One part that still follows its target is enough for false. Just the first follower of each
    // part is looked at.
    bool Ragdolled() const {
        for (BaseBodyPart* part : Parts())
            if (part->targetFollower.front()->follow) return false;
        return true;
    }

    int exits = 0;
    LocalConstantForce* constantForce = nullptr;
};

TEST_F(PlayerSequencesTest, TheFirstInputStartsTheRunOnce) {
    EXPECT_FALSE(animator->GetBool("Running"));
    EventManager::Send(FirstInputEvent::Create());
    // The event has already started the run; a direct second start must leave Running set.
    player->OnGameStart();
    EXPECT_TRUE(animator->GetBool("Running"));
    player->GetSceneObject()->SetActive(false);
    player->GetSceneObject()->SetActive(true);
    // Cleared by hand, so that a true value below can only come from the second event being
    // handled.
    animator->SetBool("Running", false);
    EventManager::Send(FirstInputEvent::Create());
    EXPECT_TRUE(animator->GetBool("Running")) << "handler registered again on enabling";
}

// Both hands are moved with no exit between them, so leaving the bars has to clear the bools of
// either hand. The stair half moves the left leg only, yet expects the right leg's bool to be off
// as well.
TEST_F(PlayerSequencesTest, LeavingBarsClearsTheOneHandedParametersToo) {
    player->OnEnterBars();
    player->OnLeftHandBarMovement();
    player->OnRightHandBarMovement();
    player->OnExitBars();
    for (const char* parameter : {"BarMove", "BarLeftHand", "BarRightHand"})
        EXPECT_FALSE(animator->GetBool(parameter)) << parameter;
    player->OnEnterStairs();
    player->OnLeftLegStairMovement();
    player->OnExitStairs();
    for (const char* parameter : {"StairMove", "StairLeftLeg", "StairRightLeg"})
        EXPECT_FALSE(animator->GetBool(parameter)) << parameter;
}

TEST_F(PlayerSequencesTest, AStairFailureLeavesTheRoadAfter075AndRagdollsAfter1Second) {
    Frame();
    player->OnFailStair();
    EXPECT_FALSE(player->IsAlive());
    EXPECT_FALSE(follower->Follow());
    EXPECT_TRUE(animator->GetBool("StairFail"));
    EXPECT_FALSE(constantForce->Enabled());
    EXPECT_EQ(exits, 0) << "not at once";
    // 44 frames are 44/60 = 0.733 s, just short of 0.75 s; the single frame after them reaches
    // 45/60 = 0.75 s.
    Frame(44);  // frames of 1/60 s
    EXPECT_EQ(exits, 0);
    Frame();
    EXPECT_EQ(exits, 1) << "0.75 s after the failure";
    // 45 + 14 = 59 frames, or 0.983 s, so the body must still follow its targets. Frame 60
    // completes the second and brings both the ragdoll and the failed game.
    Frame(14);
    EXPECT_FALSE(Ragdolled());
    EXPECT_EQ(states->GamesFailed(), 0) << "the game fails with the ragdoll";
    Frame();
    EXPECT_TRUE(Ragdolled());
    EXPECT_EQ(states->GamesFailed(), 1);
}

TEST_F(PlayerSequencesTest, ABarFailureFailsAtOnceAndTheBaseDropsStraightDown) {
    // The camera has to be in the scene before the failure, which resets it within the call.
    auto* camera = SceneObject::Create("Camera")->AddComponent<CountingCamera>();
    engine::Transform* base = follower->BaseCharacter();
    const Vec3 before = base->Position();
    player->OnFailBar();
    EXPECT_FALSE(player->IsAlive());
    EXPECT_FALSE(follower->Follow());
    EXPECT_TRUE(animator->GetBool("BarFail"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(camera->resets, 1);
    EXPECT_EQ(states->GamesFailed(), 1);
    auto* fall = base->GetSceneObject()->GetComponent<Rigidbody>();
    ASSERT_NE(fall, nullptr);
    EXPECT_FLOAT_EQ(fall->Drag(), 1);
    // With x, z and rotation frozen, y is the one direction left to move in; the x and z
    // comparisons after the fall rely on it.
    EXPECT_EQ(fall->Constraints(), engine::kFreezePositionX | engine::kFreezePositionZ | engine::kFreezeRotation);

    PhysicsStep(50);
    EXPECT_LT(base->Position().y, before.y - 1);
    EXPECT_FLOAT_EQ(base->Position().x, before.x);
    EXPECT_FLOAT_EQ(base->Position().z, before.z);
    EXPECT_FALSE(Ragdolled()) << "no ragdoll on the bars";
    EXPECT_TRUE(constantForce->Enabled());
}

TEST_F(PlayerSequencesTest, ARagdollFailureStopsTheRoadButLeavesThePlayerAlive) {
    auto* joint = body->leftArm->targetFollower.front()->GetSceneObject()->AddComponent<CharacterJointHelper>();
    joint->connectedBody = body->core->targetFollower.front()->GetComponent<Rigidbody>();
    // The helper needs physics steps to build its joint. Failing earlier would leave no finished
    // joint whose limits could be eased.
    PhysicsStep(30);  // the joint is built
    player->OnBaseBallFail();
    // Unlike the stair and bar failures, this one keeps IsAlive true, so code that asks for the
    // end of a run can't rely on that flag alone.
    EXPECT_TRUE(player->IsAlive());
    EXPECT_FALSE(follower->Follow());
    EXPECT_FALSE(constantForce->Enabled());
    EXPECT_TRUE(Ragdolled());
    EXPECT_TRUE(joint->setJointsLimitsCor.IsRunning()) << "easing towards the ragdoll limits";
    EXPECT_EQ(states->GamesFailed(), 1);
}

TEST_F(PlayerSequencesTest, AWinEndsTheRunWithTheWinAnimation) {
    player->OnGameWon();
    EXPECT_EQ(states->GamesWon(), 1);
    EXPECT_TRUE(animator->GetBool("Win"));
    EXPECT_FALSE(follower->Follow());
    EXPECT_TRUE(player->IsAlive());
}

TEST_F(PlayerSequencesTest, EachEndingRecordsItselfAndTheFirstOneStands) {
    using TolvarGames::GamePlay::Player::PlayerEnding;
    const std::pair<std::function<void()>, PlayerEnding> cases[] = {
        {[this] { player->OnFailBar(); }, PlayerEnding::Bars},
        {[this] { player->OnFailStair(); }, PlayerEnding::Stairs},
        {[this] { player->OnBaseBallFail(); }, PlayerEnding::Head},
        {[this] { player->OnLavaFail(); }, PlayerEnding::Lava},
        {[this] { player->OnGameWon(); }, PlayerEnding::Won},
    };
    for (const auto& [sequence, ending] : cases) {
        SCOPED_TRACE(static_cast<int>(ending));
        // A player enabled anew runs again.
        player->GetSceneObject()->SetActive(false);
        player->GetSceneObject()->SetActive(true);
        // The same player serves all five cases, and the sequence before may have stopped the
        // road, so following is switched on again by hand.
        follower->follow = true;
        EXPECT_EQ(player->Ending(), PlayerEnding::Running);
        Frame(3);
        // Read directly before the sequence with no frame between, so the recorded time can be
        // compared exactly.
        const double now = engine->GetTime().GameTime();
        sequence();
        EXPECT_EQ(player->Ending(), ending);
        EXPECT_DOUBLE_EQ(player->EndingSeconds(), now);
        Frame(3);
        // Whatever runs after the ending does not rewrite it.
        player->OnGameWon();
        // Two different endings are tried so that at least one differs from the recorded one: for
        // the Lava case it is the win, for the Won case the lava. The three frames before them
        // moved the clock, so a rewritten time would show too.
        player->OnLavaFail();
        EXPECT_EQ(player->Ending(), ending);
        EXPECT_DOUBLE_EQ(player->EndingSeconds(), now);
    }
}

}  // namespace
}  // namespace bodytest
