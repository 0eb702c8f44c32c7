// The camera triggers: armed on enabling, acting once for a collider of the player's hierarchy,
// ignoring everything else, and disarming quietly without a level camera.
#include <functional>

#include "cameras/AdjustCameraTrigger.h"
#include "cameras/DefaultCameraTrigger.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/body/PlayerController.h"
#include "tests/cameras/CamerasFixture.h"

using camerastest::LevelCameraTest;
using engine::SceneObject;
using engine::Vec3;
using TolvarGames::Cameras::AdjustCameraTrigger;
using TolvarGames::Cameras::BaseCameraTrigger;
using TolvarGames::Cameras::DefaultCameraTrigger;
using TolvarGames::Cameras::LevelCameraController;
using TolvarGames::GamePlay::Player::PlayerController;

namespace {

// Checks that a camera trigger changes the level camera's offsets once for a collider belonging to
// the player and then stays disarmed until it is enabled again. Most checks call OnTriggerEnter
// directly and read canEnter and the offsets straight afterwards, with no frame in between; the
// last test lets the physics engine produce the contact. The adjusted offsets differ from the
// rig's own kOffset and kLook, so it shows which trigger acted.
const Vec3 kAdjustedPos(4, 8, -2);
const Vec3 kAdjustedLook(0, 0, 12);

class CameraTriggerTest : public LevelCameraTest {
protected:
    void SetUp() override {
        LevelCameraTest::SetUp();
        player = SceneObject::Create("Player");
        player->AddComponent<PlayerController>();
        // The hand sits two levels below the object with the PlayerController, so the trigger has
        // to look up through the parents to recognise it.
        hand = SceneObject::Create("Hand", SceneObject::Create("Arm", player))
                   ->AddComponent<engine::SphereCollider>();
        stranger = SceneObject::Create("Ball")->AddComponent<engine::SphereCollider>();
    }

public:  // the table of cases builds its trigger through these
    AdjustCameraTrigger* Adjust() {
        auto* trigger = SceneObject::Create("Adjust")->AddComponent<AdjustCameraTrigger>();
        trigger->posOffset = kAdjustedPos;
        trigger->lookOffset = kAdjustedLook;
        return trigger;
    }
    DefaultCameraTrigger* Default() {
        return SceneObject::Create("Default")->AddComponent<DefaultCameraTrigger>();
    }

    SceneObject* player = nullptr;
    engine::Collider* hand = nullptr;
    engine::Collider* stranger = nullptr;
};

struct TriggerCase {
    const char* what;
    // Takes the fixture as an argument because the lambdas call it through a CameraTriggerTest
    // reference, and from a derived test class that reaches public members only.
    std::function<BaseCameraTrigger*(CameraTriggerTest&)> make;
    // Offsets the camera had before the trigger acts.
    Vec3 startPos;
    Vec3 expectedPos;
    Vec3 expectedLook;
};

TEST_F(CameraTriggerTest, EachTriggerActsOncePerEnablingAndOnlyForThePlayersHierarchy) {
    // Each start position differs from the expected one, otherwise an action would leave no trace;
    // the default case starts at (7, 7, 7) because it must end at kOffset.
    const TriggerCase cases[] = {
        {"adjust", [](CameraTriggerTest& t) -> BaseCameraTrigger* { return t.Adjust(); }, kOffset,
         kAdjustedPos, kAdjustedLook},
        {"default", [](CameraTriggerTest& t) -> BaseCameraTrigger* { return t.Default(); }, Vec3(7, 7, 7),
         kOffset, kLook},
    };
    LevelCameraController* camera = Rig(Vec3(0.5f));
    // The camera takes charge with its authored offsets in this frame, so it runs before the cases
    // set offsets of their own.
    FirstFrameOnly();
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.what);
        BaseCameraTrigger* trigger = c.make(*this);
        camera->SetCam(c.startPos, Vec3(1, 1, 1));

        trigger->OnTriggerEnter(*stranger);
        EXPECT_EQ(camera->posOffset, c.startPos) << "a collider outside the player is ignored";
        EXPECT_TRUE(trigger->canEnter) << "and leaves the trigger armed";

        trigger->OnTriggerEnter(*hand);
        EXPECT_EQ(camera->posOffset, c.expectedPos);
        EXPECT_EQ(camera->lookOffset, c.expectedLook);
        EXPECT_FALSE(trigger->canEnter);

        // Put back to the start values, since after the first contact a repeated action would
        // write the same offsets and go unnoticed.
        camera->SetCam(c.startPos, Vec3(1, 1, 1));
        trigger->OnTriggerEnter(*hand);
        // A different collider, on the player object itself, shows that the trigger is disarmed as
        // a whole and not just for the collider it has already met.
        trigger->OnTriggerEnter(*player->AddComponent<engine::SphereCollider>());
        EXPECT_EQ(camera->posOffset, c.startPos) << "a second contact does nothing";

        trigger->SetEnabled(false);
        trigger->SetEnabled(true);
        trigger->OnTriggerEnter(*hand);
        EXPECT_EQ(camera->posOffset, c.expectedPos) << "enabling arms it again";
        // Removed so that the next case again begins with a player that has no collider of its
        // own.
        engine::DestroyImmediate(player->GetComponent<engine::SphereCollider>());
    }
}

TEST_F(CameraTriggerTest, WithoutALevelCameraATriggerOnlyDisarms) {
    AdjustCameraTrigger* adjust = Adjust();
    DefaultCameraTrigger* reset = Default();
    // No Rig was built in this test, so neither trigger has a level camera to act on.
    adjust->OnTriggerEnter(*hand);
    reset->OnTriggerEnter(*hand);
    EXPECT_FALSE(adjust->canEnter);
    EXPECT_FALSE(reset->canEnter);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CameraTriggerTest, APlayerBodyMovingThroughTheVolumeAdjustsTheFollowingCamera) {
    LevelCameraController* camera = Rig(Vec3(1));
    AdjustCameraTrigger* trigger = Adjust();
    auto* volume = trigger->GetSceneObject()->AddComponent<engine::BoxCollider>();
    volume->SetSize(Vec3(4, 4, 1));
    volume->SetTrigger(true);
    // With a depth of 1 centred on z = 5, the volume spans z from 4.5 to 5.5.
    trigger->GetSceneObject()->GetTransform()->SetPosition(Vec3(0, 0, 5));
    auto* body = player->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);

    // Moves the player from z = 0 to z = 8 with one physics step per move; steps of 0.5 are
    // shorter than the volume's depth, so the player cannot skip it.
    for (float z = 0; z <= 8; z += 0.5f) {
        body->MovePosition(Vec3(0, 0, z));
        PhysicsStep();
    }
    EXPECT_FALSE(trigger->canEnter);
    EXPECT_EQ(camera->posOffset, kAdjustedPos);
    // The camera follows the rig's target, not this player, so the contact changes only the
    // offsets and the position is still measured in the target's frame.
    EXPECT_THAT(CameraInTarget(), camerastest::Near(kAdjustedPos, 1e-3f)) << "smoothness 1 follows at once";
}

}  // namespace
