#pragma once
// Puts the level camera back to its authored offsets once the player passes through.
#include "cameras/BaseCameraTrigger.h"

namespace TolvarGames::Cameras {

class DefaultCameraTrigger final : public BaseCameraTrigger {
protected:
    void Apply(LevelCameraController& camera) override;
};

}  // namespace TolvarGames::Cameras
