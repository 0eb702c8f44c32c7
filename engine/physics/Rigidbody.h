#pragma once
// A body simulated by the physics world: the colliders on its object and on child objects (down to
// the next body) are its shape. Dynamic bodies move under gravity, forces and contacts, and the
// world writes their pose into the transform after every step; kinematic bodies follow their
// transform, or MovePosition / MoveRotation, and push dynamic ones.
//
// Drag: each physics step, before integration, v <- v / (1 + drag * dt) and likewise the angular
// velocity with angularDrag. At 50 Hz a drag of 1 leaves (1/1.02)^50 = 0.372 of the speed after one
// second, close to e^-1: the drag is roughly the per-second decay rate.
//
// The centre of mass is the object's origin. The inertia is that of the shape when the body has one
// collider at its origin (a ball: 2/5 m r^2), otherwise that of the bounding box of its colliders.
// Continuous collision detection sweeps bodies of one collider at their origin (the usual bone).
// Angular velocities are in radians per second about world axes.
#include <array>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class Collider;
class PhysicsWorld;
struct NativeBody;

// The names of single constraint bits in content ("constraints": ["FreezePositionX", ...]).
enum class FreezeFlag : uint32_t {
    PositionX = kFreezePositionX,
    PositionY = kFreezePositionY,
    PositionZ = kFreezePositionZ,
    RotationX = kFreezeRotationX,
    RotationY = kFreezeRotationY,
    RotationZ = kFreezeRotationZ,
};

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    uint32_t Constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);
    CollisionDetectionMode CollisionDetection() const { return collisionDetection_; }
    void SetCollisionDetection(CollisionDetectionMode mode);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);

    // The body's pose in the simulation (equal to the transform's after a step).
    Vec3 Position() const;
    Quat Rotation() const;
    Vec3 WorldCenterOfMass() const { return Position(); }

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A force at a world point also turns the body about its centre of mass.
    void AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // Kinematic moves: the body arrives at the target at the next physics step, sweeping what lies
    // in between. On a dynamic body they teleport it at the next step.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    // Colliders that make up the body's shape now (settled at each physics step).
    const std::vector<Collider*>& AttachedColliders() const { return colliders_; }

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<Rigidbody>& fields);

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class CharacterJoint;

    void ApplyMassProperties();
    void ApplyFactors();
    void ApplyCollisionDetection();
    void ApplyGravity();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    uint32_t constraints_ = kFreezeNone;
    std::vector<FreezeFlag> authoredConstraints_;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;

    PhysicsWorld* world_ = nullptr;
    NativeBody* native_ = nullptr;  // owned by the world while the body is enabled
    std::vector<Collider*> colliders_;
    // Pending per-step inputs.
    Vec3 pendingLinearDelta_{0};  // velocity change from accelerations, applied before the step
    Vec3 pendingAngularDelta_{0};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec3 movePosition_{0};
    Quat moveRotation_{1, 0, 0, 0};
    // The pose last written to (or read from) the transform: a different transform pose at the next
    // step means someone moved it by hand, and the body is teleported there.
    Vec3 syncedPosition_{0};
    Quat syncedRotation_{1, 0, 0, 0};
    int depth_ = 0;  // in the hierarchy, so parents are written back before children
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::FreezeFlag> {
    static constexpr std::array values{
        std::pair{engine::FreezeFlag::PositionX, std::string_view("FreezePositionX")},
        std::pair{engine::FreezeFlag::PositionY, std::string_view("FreezePositionY")},
        std::pair{engine::FreezeFlag::PositionZ, std::string_view("FreezePositionZ")},
        std::pair{engine::FreezeFlag::RotationX, std::string_view("FreezeRotationX")},
        std::pair{engine::FreezeFlag::RotationY, std::string_view("FreezeRotationY")},
        std::pair{engine::FreezeFlag::RotationZ, std::string_view("FreezeRotationZ")}};
};

template <>
struct engine::EnumNames<engine::CollisionDetectionMode> {
    static constexpr std::array values{
        std::pair{engine::CollisionDetectionMode::Discrete, std::string_view("Discrete")},
        std::pair{engine::CollisionDetectionMode::Continuous, std::string_view("Continuous")},
        std::pair{engine::CollisionDetectionMode::ContinuousSpeculative,
                  std::string_view("ContinuousSpeculative")}};
};
