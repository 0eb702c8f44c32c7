/*
 * Turns the firing of each trigger into one call on the level camera: new offsets, or the authored
 * ones again.
 */
#include "cameras/AdjustCameraTrigger.h"
#include "cameras/DefaultCameraTrigger.h"
#include "cameras/LevelCameraController.h"

namespace TolvarGames::Cameras {

void AdjustCameraTrigger::Apply(LevelCameraController& camera) {
    camera.SetCam(posOffset, lookOffset);
}

void DefaultCameraTrigger::Apply(LevelCameraController& camera) {
    camera.SetToDefault();
}

}  // namespace TolvarGames::Cameras
