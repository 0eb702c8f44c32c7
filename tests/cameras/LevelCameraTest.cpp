// The level camera: its first-frame framing, the per-axis position follow in the target's frame,
// the rotation follow, new and default offsets, and the camera manager's hand-over.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "gameplay/body/ILevelCamera.h"
#include "tests/cameras/CamerasFixture.h"

using camerastest::Euler;
using camerastest::LevelCameraTest;
using camerastest::Near;
using engine::Quat;
using engine::Vec3;
using testing::ElementsAre;
using TolvarGames::Cameras::BaseCameraController;
using TolvarGames::Cameras::CameraManager;
using TolvarGames::Cameras::LevelCameraController;

namespace {

// Runs a level camera rig through frames and physics steps and measures where the camera stands
// and looks, mostly in the target's own frame. After Rig, one frame or physics step has to run
// before the camera is placed and follows; SetCam then sets new offsets, which later physics steps
// approach at the pace given by the smoothness. The fixture's target is turned by 90 degrees and
// scaled by 2, so mixing up world and target axes changes the results. The manager tests use a
// recording controller to check who is released and who takes over.
float AngleBetween(const Quat& a, const Quat& b) {
    return glm::degrees(glm::angle(glm::inverse(a) * b));
}

TEST_F(LevelCameraTest, TheFirstFrameTakesChargeAndFramesTheTargetInWorldAxes) {
    LevelCameraController* camera = Rig(Vec3(0.5f));
    EXPECT_FALSE(camera->IsFollowing());
    FirstFrameOnly();
    EXPECT_TRUE(camera->IsFollowing());
    // The target at (3, 1, 10) plus (0, 3, -6) puts the camera at (3, 4, 4). In the target's
    // turned and doubled frame that is (3, 1.5, 0), not kOffset, so the steps that follow still
    // have a way to go.
    EXPECT_THAT(CameraTr()->Position(), Near(target->Position() + kOffset, 1e-5f))
        << "the authored offset is added in world axes, unscaled";
    // The first frame copies the target's rotation; turning towards the look point is left to the
    // physics steps.
    EXPECT_LT(AngleBetween(CameraTr()->Rotation(), target->Rotation()), 1e-3f);
    EXPECT_EQ(camera->posOffset, kOffset);
    EXPECT_EQ(camera->lookOffset, kLook);
}

struct SmoothnessCase {
    // The raw value given to the controller, which may lie outside 0 to 1.
    Vec3 smoothness;
    const char* what;
};

TEST_F(LevelCameraTest, EachAxisOfTheTargetClosesItsShareOfTheWayPerPhysicsStep) {
    for (const SmoothnessCase& c :
         {SmoothnessCase{Vec3(1), "snaps"}, SmoothnessCase{Vec3(0), "keeps"},
          SmoothnessCase{Vec3(0.5f, 0, 1), "mixed"}, SmoothnessCase{Vec3(2, -1, 0.25f), "clamped"}}) {
        SCOPED_TRACE(c.what);
        // The rig of the previous case has to go, or two controllers would move the same camera.
        if (auto* old = engine->Find("CameraRig")) engine::DestroyImmediate(old);
        LevelCameraController* camera = Rig(c.smoothness);
        FirstFrameOnly();
        // Move and turn the target away so that the camera lags behind in the target's frame.
        target->SetPositionAndRotation(target->Position() + Vec3(4, 0, 1),
                                       target->Rotation() * Euler(0, 30, 0));
        // Measured after the target has moved, because moving it changes the camera's coordinates
        // in its frame even while the camera stands still.
        const Vec3 before = CameraInTarget();
        camera->SetCam(Vec3(1, 2, -3), kLook);
        PhysicsStep();
        const Vec3 goal(1, 2, -3);
        // (2, -1, 0.25) becomes (1, 0, 0.25): after one step x is at its goal of 1, y has not
        // moved and z has closed a quarter of its gap to -3.
        const Vec3 t = glm::clamp(c.smoothness, Vec3(0), Vec3(1));
        EXPECT_THAT(CameraInTarget(), Near(before + (goal - before) * t, 1e-4f));
    }
}

TEST_F(LevelCameraTest, NewOffsetsAreApproachedGraduallyAndTheDefaultsComeBack) {
    LevelCameraController* camera = Rig(Vec3(0.25f));
    // Each step leaves 0.75 of the gap, so after 60 steps less than a ten-millionth of it remains.
    PhysicsStep(60);
    ASSERT_THAT(CameraInTarget(), Near(kOffset, 1e-3f));

    camera->SetCam(Vec3(2, 5, -1), Vec3(0, 0, 9));
    PhysicsStep();
    const float firstGap = glm::length(CameraInTarget() - Vec3(2, 5, -1));
    // The offsets differ by (-2, -2, -5), a gap of about 5.74, so one step must leave about 4.31.
    EXPECT_NEAR(firstGap, 0.75f * glm::length(kOffset - Vec3(2, 5, -1)), 1e-3f);
    PhysicsStep(60);
    EXPECT_THAT(CameraInTarget(), Near(Vec3(2, 5, -1), 1e-3f));

    // The bar failure reaches the controller through the gameplay interface.
    auto* levelCamera = engine::FindFirstObjectOfType<TolvarGames::GamePlay::Player::ILevelCamera>();
    // The search by interface must return the very same controller, since the reset below goes
    // through that pointer.
    ASSERT_EQ(levelCamera, camera);
    levelCamera->SetToDefault();
    EXPECT_EQ(camera->posOffset, kOffset);
    EXPECT_EQ(camera->lookOffset, kLook);
    PhysicsStep(60);
    EXPECT_THAT(CameraInTarget(), Near(kOffset, 1e-3f));
}

TEST_F(LevelCameraTest, TheCameraTurnsATenthOfTheWayPerStepTowardsTheLookPointAlongTheTargetsHeading) {
    // With smoothness 0 the camera keeps its place, so only its rotation changes and the angles
    // before and after a step can be compared.
    LevelCameraController* camera = Rig(Vec3(0));
    FirstFrameOnly();
    // The expected share per step depends on the step length: 0.02 s times 5 gives the tenth that
    // the 0.9 below relies on.
    ASSERT_FLOAT_EQ(engine::Time::Get().PhysicsStepSeconds() * 5, 0.1f);
    // The target faces world +X: the look point lies 10 ahead of it along +X, 2 to its right (-Z)
    // and 1 above it, whatever the target's scale.
    camera->SetCam(kOffset, Vec3(2, 1, 10));
    const Vec3 lookPoint = target->Position() + Vec3(10, 1, -2);
    // Worked out afresh on each call from the camera's current position; only the look point is
    // fixed.
    auto desired = [&] { return glm::normalize(lookPoint - CameraTr()->Position()); };
    const Vec3 aim = desired();
    const float before = glm::degrees(std::acos(glm::dot(CameraTr()->Forward(), aim)));
    PhysicsStep();
    const float after = glm::degrees(std::acos(glm::dot(CameraTr()->Forward(), aim)));
    EXPECT_NEAR(after, 0.9f * before, 0.05f);

    // Nine tenths of the angle remain after each step, so 100 steps leave less than a
    // thirty-thousandth of it.
    PhysicsStep(100);
    EXPECT_THAT(CameraTr()->Forward(), Near(desired(), 1e-3f));
    EXPECT_NEAR(CameraTr()->Right().y, 0, 1e-4f) << "the world's up stays up";

    // Pitched nose up, the target keeps its heading: the look point does not tip with it.
    target->SetRotation(Euler(-40, 90, 0));
    // The look point is still the one computed above, since the target has only pitched. Had it
    // tipped along, it would lie about 6 units higher and this aim would miss.
    PhysicsStep(100);
    EXPECT_THAT(CameraTr()->Forward(), Near(desired(), 1e-3f));
}

// The target runs straight along +Z, turns through a curve at running speed and runs straight
// again, as the road frame the player is placed in does; the camera carries the game's framing.
struct CurveCase {
    float turnDegrees;  // positive turns right
    const char* what;
};

TEST_F(LevelCameraTest, AfterACurveTheCameraLooksDownTheRoadAgainWithoutJumping) {
    for (const CurveCase& c : {CurveCase{-45, "left 45"}, CurveCase{90, "right 90"}, CurveCase{-90, "left 90"}}) {
        SCOPED_TRACE(c.what);
        if (auto* old = engine->Find("CameraRig")) engine::DestroyImmediate(old);
        // Drops the fixture's scale, so the offsets below are plain world distances.
        target->SetLocalScale(Vec3(1));
        target->SetPositionAndRotation(Vec3(0), Quat(1, 0, 0, 0));
        LevelCameraController* camera = Rig(Vec3(0.08f, 0.1f, 0.3f));
        // Replaces the fixture's framing before the rig has run its first frame.
        camera->positionOffset = Vec3(0, 6, -9);
        camera->lookAtTargetOffset = Vec3(0, 1, 6);
        FirstFrameOnly();

        const float step = engine::Time::Get().PhysicsStepSeconds();
        const float speed = 8, radius = 12;
        float heading = 0;  // degrees about world up
        // The angle from atan2 jumps between 180 and -180, but the road turns by at most 90
        // degrees either way, well clear of that seam.
        auto yawOf = [](const Vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); };
        auto run = [&](float seconds, float turnRate, float* largestTurnPerStep) {
            // Adding 0.5 rounds to the nearest whole step, so a quotient just below 100 for the 2
            // s run does not lose a step.
            for (int i = 0; i < static_cast<int>(seconds / step + 0.5f); ++i) {
                // The heading turns before the move, so the target always travels along the
                // direction it faces, 0.16 units a step.
                heading += turnRate * step;
                const Quat rotation = Euler(0, heading, 0);
                target->SetPositionAndRotation(target->Position() + rotation * Vec3(0, 0, speed * step), rotation);
                const float yawBefore = yawOf(CameraTr()->Forward());
                PhysicsStep();
                // Null on the first straight, where the camera is still settling from its starting
                // pose and its turning is not judged.
                if (largestTurnPerStep)
                    *largestTurnPerStep =
                        std::max(*largestTurnPerStep, std::fabs(yawOf(CameraTr()->Forward()) - yawBefore));
            }
        };
        auto misalignment = [&] {
            const Vec3 f = CameraTr()->Forward();
            // Flattened to the ground plane, because the camera looks down at the target and that
            // pitch would count as misalignment. The clamp below keeps rounding from pushing the
            // cosine past 1, where acos gives NaN.
            const float cosine = glm::dot(glm::normalize(Vec3(f.x, 0, f.z)), target->Forward());
            return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
        };

        run(2, 0, nullptr);
        EXPECT_LT(misalignment(), 1.0f) << "on the straight before the curve";
        // 8 / 12 radians a second are about 38.2 degrees a second, or 0.76 a step.
        const float turnRate = glm::degrees(speed / radius) * (c.turnDegrees > 0 ? 1 : -1);
        float largestTurnPerStep = 0;
        run(std::fabs(c.turnDegrees) / std::fabs(turnRate), turnRate, &largestTurnPerStep);
        // Recorded as well, since the camera is still catching up after the curve and a snap could
        // come here.
        run(1.5f, 0, &largestTurnPerStep);
        // The curve is cut into whole steps: 45 degrees take 59 steps and end at about 45.07,
        // hence the tolerance.
        EXPECT_NEAR(heading, c.turnDegrees, 0.5f);
        EXPECT_LT(misalignment(), 2.0f) << "a second and a half after the curve";
        EXPECT_LT(largestTurnPerStep, 2.0f) << "the camera turns with the road, it never snaps";
    }
}

TEST_F(LevelCameraTest, ATargetFoundByTagLaterIsFramedWhenItAppears) {
    LevelCameraController* camera = Rig(Vec3(1));
    // Cleared before the first step, so the tag is the only way left to find a target.
    camera->targetTransform = nullptr;
    camera->targetTag = "Player";
    PhysicsStep(3);
    EXPECT_EQ(CameraTr()->Position(), Vec3(50, 50, 50)) << "nothing to follow yet";
    target->GetSceneObject()->SetTag("Player");
    // A single step has to both find the target and reach the offset, which smoothness 1 allows.
    PhysicsStep();
    EXPECT_THAT(CameraInTarget(), Near(kOffset, 1e-4f));
    EXPECT_TRUE(Errors().empty());
}

// Records the hand-over calls it receives, in one list shared by all.
class RecordingController final : public BaseCameraController {
public:
    static std::vector<std::string>& Calls() {
        // Lives as long as the process and is shared by every instance, so a test has to clear it
        // before counting on its contents.
        static std::vector<std::string> calls;
        return calls;
    }
    void TakeCameraControl() override { Calls().push_back("take " + Name()); }
    void ReleaseCameraControl() override { Calls().push_back("release " + Name()); }
};

TEST_F(LevelCameraTest, TheManagerListsItsActiveControllersAndReleasesAllButTheOneInCharge) {
    RecordingController::Calls().clear();
    auto* rig = engine::SceneObject::Create("Rig");
    // Kept inactive while the hierarchy is built, because the manager collects its controllers
    // when it is enabled.
    rig->SetActive(false);
    auto* manager = rig->AddComponent<CameraManager>();
    auto* a = engine::SceneObject::Create("A", rig)->AddComponent<RecordingController>();
    auto* b = engine::SceneObject::Create("B", rig)->AddComponent<RecordingController>();
    auto* off = engine::SceneObject::Create("Off", rig)->AddComponent<RecordingController>();
    off->SetEnabled(false);
    auto* hidden = engine::SceneObject::Create("Hidden", rig);
    hidden->AddComponent<RecordingController>();
    hidden->SetActive(false);
    auto* outside = engine::SceneObject::Create("Outside")->AddComponent<RecordingController>();
    rig->SetActive(true);
    // Only A and B count: one controller is disabled, one sits on an inactive object and one lies
    // outside the rig.
    ASSERT_EQ(manager->cameraControllers.size(), 2u);

    manager->GetControllerInCharge(b);
    // A controller the manager does not list can still be put in charge; both listed ones are
    // released before it takes over.
    manager->GetControllerInCharge(outside);
    EXPECT_THAT(RecordingController::Calls(),
                ElementsAre("release A", "take B", "release A", "release B", "take Outside"));

    manager->SetEnabled(false);
    EXPECT_TRUE(manager->cameraControllers.empty());
    off->SetEnabled(true);
    manager->SetEnabled(true);
    // A, B and the newly enabled one; the controller on the inactive object is still left out.
    EXPECT_EQ(manager->cameraControllers.size(), 3u) << "rebuilt on every enabling";
    (void)a;
}

TEST_F(LevelCameraTest, PuttingTheLevelCameraInChargeAgainKeepsItFollowingAndReleasingResetsTheLens) {
    LevelCameraController* camera = Rig(Vec3(0.5f));
    FirstFrameOnly();
    // A marker value: releasing resets the lens to 60, so 45 surviving the next call shows that
    // the camera was not released and taken again.
    mainCamera->fieldOfView = 45;
    manager->GetControllerInCharge(camera);
    EXPECT_TRUE(camera->IsFollowing());
    EXPECT_EQ(mainCamera->fieldOfView, 45);

    auto* other = engine::SceneObject::Create("Other")->AddComponent<RecordingController>();
    manager->GetControllerInCharge(other);
    EXPECT_FALSE(camera->IsFollowing());
    EXPECT_EQ(mainCamera->fieldOfView, 60);
    const Vec3 parked = CameraTr()->Position();
    // Moved far away so that a controller still following would visibly shift the camera within
    // the five steps.
    target->SetPosition(Vec3(-20, 0, 0));
    PhysicsStep(5);
    EXPECT_EQ(CameraTr()->Position(), parked) << "a released controller leaves the camera alone";

    camera->SetCam(Vec3(0, 9, 0), kLook);  // offsets change in either state
    EXPECT_EQ(camera->posOffset, Vec3(0, 9, 0));
}

TEST_F(LevelCameraTest, WithoutAManagerTheLevelCameraTakesChargeItself) {
    // Passing false leaves the CameraManager out, so nobody else puts this controller in charge;
    // it does so in its first step and logs a warning.
    LevelCameraController* camera = Rig(Vec3(1), false);
    PhysicsStep();
    EXPECT_TRUE(camera->IsFollowing());
    EXPECT_THAT(CameraInTarget(), Near(kOffset, 1e-4f));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning,
                              "No CameraManager in the scene: the level camera takes control by itself."));
}

}  // namespace
