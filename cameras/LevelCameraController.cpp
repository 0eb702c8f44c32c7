/*
 * Drives the main camera once per physics step while `follow` is set: position first, then
 * rotation, which aims from the position just reached. Taking or releasing control only switches
 * `follow`, and triggers only change `posOffset` and `lookOffset`, so the visible movement comes
 * from the later steps. `placed_` makes the first step that has both a target and a camera start
 * at the target instead of gliding in from wherever the camera stood.
 */
#include "cameras/LevelCameraController.h"

#include <algorithm>

#include "cameras/CameraManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace TolvarGames::Cameras {

namespace {

float Lerp01(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

// The rotation whose forward (+Z) is `forward` and whose up leans to the world's up.
engine::Quat LookRotation(const engine::Vec3& forward) {
    // `forward` must not have zero length, since it is normalized here; FollowRotation returns
    // early for a near-zero aim.
    const engine::Vec3 f = glm::normalize(forward);
    engine::Vec3 right = glm::cross(engine::Vec3(0, 1, 0), f);
    if (glm::dot(right, right) < 1e-12f)
        right = glm::cross(engine::Vec3(1, 0, 0), f);  // looking straight up/down
    right = glm::normalize(right);
    return glm::quat_cast(glm::mat3(right, glm::cross(f, right), f));
}

}  // namespace

engine::Transform* LevelCameraController::Target() {
    // Runs on every followed step, so a destroyed target is looked up again by tag. `placed_`
    // stays set then, and the camera eases over to the replacement rather than jumping.
    if (!targetTransform && !targetTag.empty()) {
        if (engine::SceneObject* tagged = engine::Engine::Current().FindWithTag(targetTag))
            targetTransform = tagged->GetTransform();
    }
    return targetTransform.Get();
}

void LevelCameraController::OnFirstFrame() {
    if (CameraManager* manager = cameraManager()) {
        manager->GetControllerInCharge(this);
    } else {
        engine::Log::Warning("No CameraManager in the scene: the level camera takes control by itself.");
        TakeCameraControl();
    }
    if (engine::Transform* target = Target()) PlaceAtTarget(*target);
    // Offsets set before the first frame are overwritten here, whether or not a target was found.
    posOffset = positionOffset;
    lookOffset = lookAtTargetOffset;
}

void LevelCameraController::PlaceAtTarget(engine::Transform& target) {
    engine::Transform* camera = mainCameraTr();
    if (!camera) return;
    camera->SetPositionAndRotation(target.Position() + positionOffset, target.Rotation());
    placed_ = true;
}

void LevelCameraController::OnPhysicsStep() {
    if (!follow) return;
    engine::Transform* target = Target();
    engine::Transform* camera = mainCameraTr();
    if (!target || !camera) return;
    // A target or camera that appeared after the first frame starts from the framing it would have had.
    if (!placed_) PlaceAtTarget(*target);
    FollowPosition(*camera, *target);
    FollowRotation(*camera, *target);
}

void LevelCameraController::FollowPosition(engine::Transform& camera, const engine::Transform& target) const {
    // Easing in the target's local space lets the camera turn with it. With smoothness.x 0.1,
    // local x 4 and posOffset.x 0, the step gives 3.6. A smoothness of 0 keeps the present local
    // value, and 1 reaches the offset at once.
    const engine::Vec3 local = target.InverseTransformPoint(camera.Position());
    const engine::Vec3 eased(Lerp01(local.x, posOffset.x, smoothness.x),
                             Lerp01(local.y, posOffset.y, smoothness.y),
                             Lerp01(local.z, posOffset.z, smoothness.z));
    camera.SetPosition(target.TransformPoint(eased));
}

engine::Vec3 LevelCameraController::LookOffsetInWorld(const engine::Transform& target) {
    const engine::Vec3 forward = target.Forward();
    const engine::Vec3 flat(forward.x, 0, forward.z);
    // A nearly vertical forward has no usable ground direction, so the previous heading stays.
    if (glm::dot(flat, flat) > 1e-6f) heading_ = glm::normalize(flat);
    // Heading (0, 0, 1) gives right (1, 0, 0), and heading (1, 0, 0) gives (0, 0, -1).
    const engine::Vec3 right(heading_.z, 0, -heading_.x);
    return right * lookOffset.x + engine::Vec3(0, lookOffset.y, 0) + heading_ * lookOffset.z;
}

void LevelCameraController::FollowRotation(engine::Transform& camera, const engine::Transform& target) {
    const engine::Vec3 aim = target.Position() + LookOffsetInWorld(target) - camera.Position();
    if (glm::dot(aim, aim) < 1e-12f) return;  // nothing to look along
    // A step of 0.02 s turns the camera 0.1 of the remaining way; from 0.2 s on, the clamp makes
    // it turn fully without overshooting.
    const float t = std::clamp(engine::Time::Get().PhysicsStepSeconds() * kRotationFollowRate, 0.0f, 1.0f);
    camera.SetRotation(glm::slerp(camera.Rotation(), LookRotation(aim), t));
}

void LevelCameraController::TakeCameraControl() {
    follow = true;
}

void LevelCameraController::ReleaseCameraControl() {
    follow = false;
    // The field of view is reset even if this controller was not following, since the manager
    // releases every other listed controller.
    CameraSystem* system = cameraSystem();
    if (engine::Camera* camera = system ? system->MainCamera() : nullptr)
        camera->fieldOfView = kReleasedFieldOfView;
}

void LevelCameraController::SetCam(const engine::Vec3& newPositionOffset,
                                   const engine::Vec3& newLookAtTargetOffset) {
    posOffset = newPositionOffset;
    lookOffset = newLookAtTargetOffset;
}

void LevelCameraController::SetToDefault() {
    posOffset = positionOffset;
    lookOffset = lookAtTargetOffset;
}

}  // namespace TolvarGames::Cameras
