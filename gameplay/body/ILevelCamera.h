#pragma once
// The level camera as the player sees it: the bar failure puts the camera back to its authored
// framing. Found with engine::FindFirstObjectOfType<ILevelCamera>(), so gameplay needs no link to
// the camera library that implements it.
namespace TolvarGames::GamePlay::Player {

class ILevelCamera {
public:
    virtual ~ILevelCamera() = default;
    virtual void SetToDefault() = 0;
};

}  // namespace TolvarGames::GamePlay::Player
