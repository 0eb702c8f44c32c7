#pragma once
// A road part's controller of the follower it has been handed.
namespace TolvarGames::GamePlay::Road {

class IRoadFollower;

class IRoadMovementController {
public:
    virtual ~IRoadMovementController() = default;
    virtual void TakeControl(IRoadFollower& roadFollower) = 0;
    virtual void ReleaseControl() = 0;
};

}  // namespace TolvarGames::GamePlay::Road
