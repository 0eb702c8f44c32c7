#include "cameras/CameraManager.h"

#include "engine/core/SceneObject.h"

namespace TolvarGames::Cameras {

void CameraManager::OnEnable() {
    cameraControllers.clear();
    // Active means enabled on an active object; siblings may not have had OnEnable yet, so the
    // flags are read rather than the enabled state.
    for (auto* controller : GetSceneObject()->GetComponentsInChildren<BaseCameraController>(false))
        if (controller->Enabled()) cameraControllers.emplace_back(controller);
}

void CameraManager::OnDisable() {
    cameraControllers.clear();
}

void CameraManager::GetControllerInCharge(BaseCameraController* camController) {
    // Walk a copy: a release may disable this manager (clearing the list); a destroyed controller
    // reads as empty and is skipped.
    const auto controllers = cameraControllers;
    for (const auto& controller : controllers)
        if (controller && controller.Get() != camController) controller->ReleaseCameraControl();
    if (camController) camController->TakeCameraControl();
}

}  // namespace TolvarGames::Cameras
