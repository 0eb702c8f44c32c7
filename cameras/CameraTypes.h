#pragma once
namespace TolvarGames::Cameras {
// Registers the camera types for content. Idempotent.
void RegisterCameraTypes();
}  // namespace TolvarGames::Cameras
