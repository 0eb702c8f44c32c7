#pragma once
// The engine's physics world: made on first use (the first enabled body, collider or joint), read
// from content/physics.json (gravity and the layer pairs that do not collide; no file: everything
// collides), and stepped exactly once per physics step of the frame loop, in the
// PhysicsSimulation phase, with the fixed step length. One step:
//   1. bodies and colliders enabled or disabled since the last step settle (colliders join the
//      nearest body above them, or stand alone as static), joints are built, limits applied;
//   2. transforms moved by hand teleport their bodies; kinematic bodies take their transform's
//      pose or their MovePosition / MoveRotation target; drag and queued accelerations apply;
//   3. one simulation step of the step length (no sub-steps);
//   4. the poses of dynamic bodies are written into their transforms (parents before children);
//   5. trigger overlaps are worked out per collider pair and OnTriggerEnter / Stay / Exit go to the
//      active components of the trigger's object (and its body's object) and of the other
//      collider's object (and its body's object).
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

class Engine;
class Component;
class Rigidbody;
class Collider;
class CharacterJoint;
struct NativeWorld;
}  // namespace engine

class btCollisionObject;

namespace engine {

class PhysicsWorld : public EngineService {
public:
    // Throws ContentError when physics.json is malformed or names an unknown layer.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The world of the running engine, made if needed.
    static PhysicsWorld& Get();

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);
    bool LayersCollide(int a, int b) const { return layers_.Collide(a, b); }
    void SetLayersCollide(int a, int b, bool collide) { layers_.Set(a, b, collide); }

    size_t BodyCount() const { return bodies_.size(); }
    size_t ColliderCount() const { return colliders_.size() - colliderHoles_; }
    uint64_t StepCount() const { return steps_; }

    // One step of `seconds`; the frame hook calls it with the physics step length.
    void Step(float seconds);

    // Whether the broadphase keeps a pair of a trigger and another object: never two triggers,
    // never the trigger's own body, a static collider only for a trigger that moves with a body.
    static bool TriggerMayMeet(const btCollisionObject& trigger, const btCollisionObject& other);

private:
    friend class Rigidbody;
    friend class Collider;
    friend class CharacterJoint;

    struct TriggerPair {
        uint64_t triggerId;
        uint64_t otherId;
        Ref<Collider> trigger;
        Ref<Collider> other;
    };
    enum class TriggerEvent { Enter, Stay, Exit };

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    void ColliderShapeChanged(Collider& collider);
    void MarkTopologyDirty() { topologyDirty_ = true; }

    struct JoiningObject {
        btCollisionObject* object;
        int group;
        int mask;
    };
    void AddScattered(const std::vector<JoiningObject>& joining);
    void CloseColliderHoles();
    void SettleTopology();
    void RebuildBodyShape(Rigidbody& body);
    void UpdateMass(Rigidbody& body);
    void SettleJoints();
    void BuildJoint(CharacterJoint& joint);
    void MakeConstraint(CharacterJoint& joint);
    void DestroyJoint(CharacterJoint& joint);
    void ApplyJointLimits(CharacterJoint& joint);
    void BeforeStep(float seconds);
    void AfterStep();
    void UpdateTriggers();
    void ForgetTriggerPairs(Collider& trigger);
    static Collider* ColliderOf(const btCollisionObject& object, int childIndex);
    void Deliver(TriggerEvent event, Collider& trigger, Collider& other);
    void DeliverTo(TriggerEvent event, class SceneObject& target, Collider& other);

    Engine& engine_;
    std::unique_ptr<NativeWorld> native_;
    int hook_ = 0;
    Vec3 gravity_{0, -9.81f, 0};
    LayerMatrix layers_;
    std::vector<Rigidbody*> bodies_;  // sorted by depth when the topology settles
    std::vector<Collider*> colliders_;  // in order of enabling; a removed one leaves a null until the next step
    size_t colliderHoles_ = 0;
    std::vector<CharacterJoint*> joints_;
    std::vector<TriggerPair> pairs_;  // sorted by (triggerId, otherId)
    std::vector<TriggerPair> scratch_;
    std::vector<std::pair<TriggerEvent, TriggerPair>> events_;  // kept between steps
    std::vector<Ref<Component>> receivers_;                     // a stack: deliveries may nest
    std::vector<TriggerPair> endedPairs_;                       // a stack: removals may nest
    bool topologyDirty_ = false;
    uint64_t steps_ = 0;
};

}  // namespace engine
