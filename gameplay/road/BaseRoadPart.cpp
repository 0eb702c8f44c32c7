/*
 * Keeps one road part current at a time. Entering a part leads through its RoadManager, which
 * releases the previous part before the new one takes control. Speed and follow changes go
 * straight to the part's spline follower.
 */
#include "gameplay/road/BaseRoadPart.h"

#include "engine/core/Log.h"
#include "gameplay/road/RoadManager.h"

namespace TolvarGames::GamePlay::Road {

void RoadManager::SetCurrentRoadPart(BaseRoadPart& roadPart) {
    // A previous part that has been destroyed reads as null and is skipped. Entering the current
    // part again releases it and then takes it again.
    if (auto* current = currentRoadPart_.Get()) current->ReleaseControl();
    currentRoadPart_ = &roadPart;
    roadPart.TakeControl();
}

RoadManager* BaseRoadPart::roadManager() {
    if (!_roadManager) _roadManager = GetComponentInParent<RoadManager>();
    return _roadManager.Get();
}

void BaseRoadPart::OnEnter(engine::Object*) {
    RoadManager* manager = roadManager();
    if (!manager) {
        engine::Log::Error("Road part " + Name() + " has no RoadManager above it");
        return;
    }
    manager->SetCurrentRoadPart(*this);
}

void BaseRoadPart::SetFollowerSpeed(float speed) {
    // Without a spline follower the call does nothing.
    if (auto* marker = splineFollower.Get()) marker->SetFollowSpeed(speed);
}

void BaseRoadPart::DoFollow(bool follow) {
    if (auto* marker = splineFollower.Get()) marker->SetFollow(follow);
}

}  // namespace TolvarGames::GamePlay::Road
