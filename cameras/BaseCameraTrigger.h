#pragma once
// A one-shot trigger volume for the level camera: armed when enabled, it acts on the first
// collider of the player's hierarchy (an object with a PlayerController, or below one) and then
// stays quiet until enabled again. Other colliders leave it armed.
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace TolvarGames::Cameras {

class LevelCameraController;

class BaseCameraTrigger : public engine::Component {
public:
    void OnEnable() override { canEnter = true; }
    void OnTriggerEnter(engine::Collider& other) override;

    bool canEnter = true;

protected:
    // What the trigger does to the scene's level camera.
    virtual void Apply(LevelCameraController& camera) = 0;
};

}  // namespace TolvarGames::Cameras
