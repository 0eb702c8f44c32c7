/*
 * Keeps weak references to the enabled followers and advances each live one by the fixed step
 * length, from a frame hook held for the system's whole lifetime.
 */
#include "engine/spline/SplineFollowerSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/spline/SplineFollower.h"

namespace engine {

SplineFollowerSystem::SplineFollowerSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddFrameHook(FramePhase::BeforePhysicsStep, [this] { Step(); });
}

// The hook's lambda captures this, so it must be gone before the object is.
SplineFollowerSystem::~SplineFollowerSystem() {
    engine_.RemoveFrameHook(hook_);
}

void SplineFollowerSystem::Add(SplineFollower& follower) {
    // A follower listed twice would move twice per step.
    if (std::find(followers_.begin(), followers_.end(), &follower) == followers_.end())
        followers_.emplace_back(&follower);
}

void SplineFollowerSystem::Remove(SplineFollower& follower) {
    // Also sweeps out references whose follower has been destroyed.
    std::erase_if(followers_, [&](const Ref<SplineFollower>& f) { return f.Get() == &follower || !f; });
}

void SplineFollowerSystem::Step() {
    const float step = engine_.GetTime().PhysicsStepSeconds();
    // By index: a follower's transform change cannot add followers, but a destroyed one reads empty.
    for (size_t i = 0; i < followers_.size(); ++i)
        if (SplineFollower* follower = followers_[i].Get()) follower->Advance(step);
}

}  // namespace engine
