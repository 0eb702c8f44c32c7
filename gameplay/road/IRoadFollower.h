#pragma once
// Something the road carries: the player. Movement controllers take it over one after the other.
namespace engine {
class Transform;
}

namespace TolvarGames::GamePlay::Road {

class IRoadMovementController;

class IRoadFollower {
public:
    virtual ~IRoadFollower() = default;
    virtual engine::Transform* GetTransform() = 0;
    // Hands the follower to `movementController`, releasing the one it had.
    virtual void TakeRoadFollowerControl(IRoadMovementController& movementController) = 0;
    // Whether the follower still wants to be moved along the road.
    virtual bool Follow() const = 0;
};

}  // namespace TolvarGames::GamePlay::Road
