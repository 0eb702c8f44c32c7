#pragma once
namespace TolvarGames::Cameras {

// A driver of the main camera; the camera manager puts one in charge at a time.
class ICameraController {
public:
    virtual ~ICameraController() = default;
    virtual void TakeCameraControl() = 0;
    virtual void ReleaseCameraControl() = 0;
};

}  // namespace TolvarGames::Cameras
