/*
 * Passes a follower from one movement controller to the next, strictly release first and take
 * second.
 */
#include "gameplay/road/BaseRoadFollower.h"

namespace TolvarGames::GamePlay::Road {

IRoadMovementController* BaseRoadFollower::CurrentRoadMovementController() const {
    return dynamic_cast<IRoadMovementController*>(currentRoadMovementController_.Get());
}

void BaseRoadFollower::TakeRoadFollowerControl(IRoadMovementController& movementController) {
    if (auto* current = CurrentRoadMovementController()) current->ReleaseControl();
    // Stored before TakeControl runs, so code called from there already sees the new controller as
    // the current one.
    currentRoadMovementController_ = dynamic_cast<engine::Component*>(&movementController);
    movementController.TakeControl(*this);
}

}  // namespace TolvarGames::GamePlay::Road
