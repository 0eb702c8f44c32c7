/*
 * Hands the trigger's two authored offsets to the level camera, which then eases towards them.
 */
#include "cameras/AdjustCameraTrigger.h"

#include "cameras/LevelCameraController.h"

namespace TolvarGames::Cameras {

void AdjustCameraTrigger::Apply(LevelCameraController& camera) {
    camera.SetCam(posOffset, lookOffset);
}

}  // namespace TolvarGames::Cameras
