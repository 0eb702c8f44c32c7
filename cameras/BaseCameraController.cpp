/*
 * Finds the manager, the camera system and the main camera's transform on demand and keeps each in
 * a reference. The transform is reached through the camera system, so there is one only once that
 * system has a main camera.
 */
#include "cameras/BaseCameraController.h"

#include "cameras/CameraManager.h"
#include "cameras/CameraSystem.h"
#include "engine/core/Engine.h"
#include "framework/Tolvar.h"

namespace TolvarGames::Cameras {

CameraManager* BaseCameraController::cameraManager() {
    // A failed search leaves the reference empty, so each later call searches again until a
    // manager exists.
    if (!_cameraManager) _cameraManager = engine::FindFirstObjectOfType<CameraManager>();
    return _cameraManager.Get();
}

CameraSystem* BaseCameraController::cameraSystem() {
    if (!_cameraSystem) _cameraSystem = Core::Tolvar::GetSystem<CameraSystem>();
    return _cameraSystem.Get();
}

engine::Transform* BaseCameraController::mainCameraTr() {
    if (!_mainCameraTr) {
        CameraSystem* system = cameraSystem();
        engine::Camera* camera = system ? system->MainCamera() : nullptr;
        _mainCameraTr = camera ? camera->GetTransform() : nullptr;
    }
    return _mainCameraTr.Get();
}

}  // namespace TolvarGames::Cameras
