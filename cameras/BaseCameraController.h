#pragma once
// Base of the components that drive the main camera: the authored target, offsets and smoothness,
// and cached look-ups of the camera manager, the camera system and the main camera's transform.
#include "cameras/CameraSystem.h"
#include "cameras/ICameraController.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace TolvarGames::Cameras {

class CameraManager;

class BaseCameraController : public engine::Component, public ICameraController {
public:
    // The first camera manager in the loaded scenes; null when there is none.
    CameraManager* cameraManager();
    CameraSystem* cameraSystem();
    // The main camera's transform; null while there is no main camera.
    engine::Transform* mainCameraTr();

    engine::Ref<engine::Transform> targetTransform;
    engine::Vec3 positionOffset{0, 0, 0};
    engine::Vec3 lookAtTargetOffset{0, 0, 0};
    // Per axis of the target, the share of the way to the offset covered each physics step.
    engine::Vec3 smoothness{0, 0, 0};

    template <class T>
    static void DeclareBaseFields(engine::FieldSet<T>& fields) {
        fields.Optional("targetTransform", &BaseCameraController::targetTransform)
            .Optional("positionOffset", &BaseCameraController::positionOffset)
            .Optional("lookAtTargetOffset", &BaseCameraController::lookAtTargetOffset)
            .Optional("smoothness", &BaseCameraController::smoothness);
    }

private:
    engine::Ref<CameraManager> _cameraManager;
    engine::Ref<CameraSystem> _cameraSystem;
    engine::Ref<engine::Transform> _mainCameraTr;
};

}  // namespace TolvarGames::Cameras
