/*
 * Keeps the list of followers and advances each of them by the physics step length from a frame
 * hook registered for the system's lifetime.
 */
#include "engine/spline/SplineFollowerSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/spline/SplineFollower.h"

namespace engine {

SplineFollowerSystem::SplineFollowerSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FramePhase::BeforePhysicsStep, [this] { Step(); });
}

SplineFollowerSystem::~SplineFollowerSystem() {
    // The hook's lambda holds this, so it must not outlive the system.
    engine_.RemoveFrameHook(hook_);
}

void SplineFollowerSystem::Add(SplineFollower& follower) {
    followers_.Add(&follower);
}

void SplineFollowerSystem::Remove(SplineFollower& follower) {
    followers_.Remove(&follower);
}

void SplineFollowerSystem::Step() {
    const float step = engine_.GetTime().PhysicsStepSeconds();
    // Closed before the loop, not inside it, where shifting entries would disturb the iteration.
    followers_.CloseHoles();
    // A follower's transform change cannot add followers; one disabled meanwhile reads as a hole.
    for (SplineFollower* follower : followers_) follower->Advance(step);
}

}  // namespace engine
