/*
 * Firing only swaps the offsets; the camera eases back over the following physics steps.
 */
#include "cameras/DefaultCameraTrigger.h"

#include "cameras/LevelCameraController.h"

namespace TolvarGames::Cameras {

void DefaultCameraTrigger::Apply(LevelCameraController& camera) {
    camera.SetToDefault();
}

}  // namespace TolvarGames::Cameras
