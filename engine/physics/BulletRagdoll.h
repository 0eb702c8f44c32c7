#pragma once
// A ragdoll written straight on the physics library, without scene objects or components: the
// yardstick that benchmarks hold the component layer against. Bodies, compound shapes, drag,
// gravity, joints and static ground are put into the library as PhysicsWorld puts them. Each step
// it pushes every bone toward its target with the force and torque the game's followers use, adds
// the bones' lifts, steps the world once and reads every bone's pose back, as a renderer would.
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

    void AddGround(const RagdollGround& ground);

    // Gains per unit of mass, as the followers use them. `runnerRotation` gives the axes the lifts
    // push along.
    void Step(const std::vector<Vec3>& targetPositions, const std::vector<Quat>& targetRotations,
              float seconds, float positionalPerMass, float rotationalPerMass,
              const Quat& runnerRotation = Quat(1, 0, 0, 0));
    Vec3 BonePosition(size_t bone) const { return positions_[bone]; }
    Quat BoneRotation(size_t bone) const { return rotations_[bone]; }

private:
    std::unique_ptr<BulletRagdollState> state_;
    std::vector<Vec3> positions_;
    std::vector<Quat> rotations_;
};

}  // namespace engine
