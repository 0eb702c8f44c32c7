#pragma once
// Follows the target with the main camera each physics step: the position closes a share
// (`smoothness`) of the way to `posOffset` on each of the target's own axes, and the camera turns
// towards the target plus `lookOffset` by (physics step length x 5) of the way. It puts itself in
// charge on its first frame. Camera triggers and the player's bar failure change the offsets.
//
// `lookOffset` is measured along the target's heading (its forward laid flat on the ground) with the
// world's up as up: z ahead of the target, y above it, x to its right. So after a curve the camera
// looks down the road again, turning there as smoothly as it turns anywhere, and a slope or a
// tumbling target does not tip the look point.
//
// When the target lives in content instantiated later than the camera (the level's player), leave
// `targetTransform` empty and name `targetTag`: the object carrying the tag becomes the target once
// it exists, and the camera is placed at it then.
#include <string>

#include "cameras/BaseCameraController.h"
#include "gameplay/body/ILevelCamera.h"

namespace TolvarGames::Cameras {

class LevelCameraController final : public BaseCameraController, public GamePlay::Player::ILevelCamera {
public:
    // The turn factor per physics step is the step length times this.
    static constexpr float kRotationFollowRate = 5;
    // The field of view a released camera goes back to.
    static constexpr float kReleasedFieldOfView = 60;

    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    void TakeCameraControl() override;
    void ReleaseCameraControl() override;

    // New offsets; the camera moves there gradually through the follow.
    void SetCam(const engine::Vec3& newPositionOffset, const engine::Vec3& newLookAtTargetOffset);
    // Back to the authored offsets.
    void SetToDefault() override;

    bool IsFollowing() const { return follow; }

    static void DeclareFields(engine::FieldSet<LevelCameraController>& fields) {
        DeclareBaseFields(fields);
        fields.Optional("targetTag", &LevelCameraController::targetTag);
    }

    bool follow = false;
    engine::Vec3 posOffset{0, 0, 0};
    engine::Vec3 lookOffset{0, 0, 0};
    std::string targetTag;

private:
    // The target, taken from `targetTag` while `targetTransform` is empty.
    engine::Transform* Target();
    // At the target plus the authored offset (world axes), turned as the target is.
    void PlaceAtTarget(engine::Transform& target);
    void FollowPosition(engine::Transform& camera, const engine::Transform& target) const;
    void FollowRotation(engine::Transform& camera, const engine::Transform& target);
    // `lookOffset` turned from the target's heading into world axes.
    engine::Vec3 LookOffsetInWorld(const engine::Transform& target);

    bool placed_ = false;
    // The target's last heading on the ground (unit, y = 0), kept for a target facing straight up or down.
    engine::Vec3 heading_{0, 0, 1};
};

}  // namespace TolvarGames::Cameras
