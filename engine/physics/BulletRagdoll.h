#pragma once
// A ragdoll written straight on the physics library, without scene objects or components: the
// yardstick that benchmarks hold the component layer against. Bodies, compound shapes, drag,
// gravity, joints and static ground are put into the library as PhysicsWorld puts them. Each step
// it pushes every bone toward its target with the force and torque the game's followers use, adds
// the bones' lifts, steps the world once and reads every bone's pose back, as a renderer would,
// and the contacts of its trigger boxes.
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

    // Static boxes laid and taken away as a level streams its road; the number names the box.
    size_t AddGround(const RagdollGround& ground);
    void RemoveGround(size_t ground);
    // A trigger box: in the broadphase, touched by bones, pushing nothing. After each step the
    // contacts the step found are read off the library's manifolds, as a program on the bare
    // library would read them.
    size_t AddTrigger(const RagdollGround& box);
    void RemoveTrigger(size_t trigger);
    // Bone-trigger pairs that touched in the last step.
    int TriggerContacts() const { return triggerContacts_; }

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
    int triggerContacts_ = 0;
};

}  // namespace engine
