#pragma once
// Finds the main camera (tag "MAINCamera") and the UI camera (tag "UICamera") and converts points
// between their worlds. Both are looked up on first read and again once the camera they held has
// been destroyed, e.g. with the scene that held it.
#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/render/Camera.h"
#include "framework/BaseSystem.h"

namespace TolvarGames::Cameras {

class CameraSystem final : public Core::BaseSystem<CameraSystem> {
public:
    static constexpr const char* kMainCameraTag = "MAINCamera";
    static constexpr const char* kUICameraTag = "UICamera";

    // Null when no object carries the tag (or it has no camera).
    engine::Camera* MainCamera();
    engine::Camera* UICamera();

    // The UI-world point drawn where the main camera shows `position`: the main camera's screen
    // point, unprojected by the UI camera at the same distance. Returned unchanged when a camera is
    // missing.
    engine::Vec3 FromMainWorldPointToUIWorldPoint(const engine::Vec3& position);

    // Shakes `camera` (the main camera when null) and puts it back where it was when the shake ends.
    // A running tween of the camera is completed first, so a new shake starts from a settled camera.
    void Shake(engine::Camera* camera, float duration, float strength, int vibrato, int randomness,
               bool fadeOut);

    // May be authored when the system sits in the same scene as its cameras; otherwise found by tag.
    static void DeclareFields(engine::FieldSet<CameraSystem>& fields) {
        fields.Optional("uiCamera", &CameraSystem::uiCamera)
            .Optional("mainCamera", &CameraSystem::mainCamera);
    }

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Camera> mainCamera;

private:
    static engine::Camera* Refresh(engine::Ref<engine::Camera>& cached, const char* tag);
};

}  // namespace TolvarGames::Cameras
