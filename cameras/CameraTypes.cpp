/*
 * Ties each concrete camera component or system to the name that content uses for it. The names
 * are plain strings, so renaming a class does not change them. BaseCameraController and
 * BaseCameraTrigger are absent because they are abstract.
 */
#include "cameras/CameraTypes.h"

#include "cameras/AdjustCameraTrigger.h"
#include "cameras/CameraManager.h"
#include "cameras/CameraSystem.h"
#include "cameras/DefaultCameraTrigger.h"
#include "cameras/LevelCameraController.h"
#include "engine/content/TypeRegistration.h"

namespace TolvarGames::Cameras {

void RegisterCameraTypes() {
    engine::RegisterType<CameraSystem>("TolvarGames.Cameras.CameraSystem");
    engine::RegisterType<CameraManager>("TolvarGames.Cameras.CameraManager");
    engine::RegisterType<LevelCameraController>("TolvarGames.Cameras.LevelCameraController");
    engine::RegisterType<AdjustCameraTrigger>("TolvarGames.Cameras.AdjustCameraTrigger");
    engine::RegisterType<DefaultCameraTrigger>("TolvarGames.Cameras.DefaultCameraTrigger");
}

}  // namespace TolvarGames::Cameras
