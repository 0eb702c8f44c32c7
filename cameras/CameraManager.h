#pragma once
// Decides which camera controller drives the main camera. Its list holds the active controllers on
// its object and below, gathered each time it is enabled.
#include <vector>

#include "cameras/BaseCameraController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace TolvarGames::Cameras {

class CameraManager final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Releases every listed controller but `camController`, in list order, then puts it in charge
    // (also when it is not listed).
    void GetControllerInCharge(BaseCameraController* camController);

    std::vector<engine::Ref<BaseCameraController>> cameraControllers;
};

}  // namespace TolvarGames::Cameras
