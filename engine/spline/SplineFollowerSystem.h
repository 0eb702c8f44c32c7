#pragma once
// Moves every enabled SplineFollower once per physics step, in the BeforePhysicsStep phase (before
// the components' OnPhysicsStep), in the order they were enabled.
#include <vector>

#include "engine/core/EnabledList.h"
#include "engine/core/EngineService.h"
#include "engine/core/Object.h"

namespace engine {

class Engine;
class SplineFollower;

class SplineFollowerSystem final : public EngineService {
public:
    explicit SplineFollowerSystem(Engine& engine);
    ~SplineFollowerSystem() override;

    void Add(SplineFollower& follower);
    void Remove(SplineFollower& follower);
    size_t Count() const { return followers_.size(); }

private:
    void Step();
    Engine& engine_;
    int hook_ = 0;
    EnabledList<SplineFollower> followers_;
};

}  // namespace engine
