#pragma once
// A ragdoll written straight on the physics library, without scene objects or components: the
// yardstick that benchmarks hold the component layer against. Each step it pushes every bone
// toward its target with the same force and torque the game's followers use, steps the world
// once and reads every bone's pose back, as a renderer would.
#include <memory>
#include <vector>

#include "engine/core/Types.h"
#include "engine/physics/RagdollLayout.h"

namespace engine {

struct BulletRagdollState;

class BulletRagdoll {
public:
    explicit BulletRagdoll(const RagdollLayout& layout);
    ~BulletRagdoll();

    // Gains per unit of mass, as the followers use them.
    void Step(const std::vector<Vec3>& targetPositions, const std::vector<Quat>& targetRotations,
              float seconds, float positionalPerMass, float rotationalPerMass);
    Vec3 BonePosition(size_t bone) const { return positions_[bone]; }

private:
    std::unique_ptr<BulletRagdollState> state_;
    std::vector<Vec3> positions_;
    std::vector<Quat> rotations_;
};

}  // namespace engine
