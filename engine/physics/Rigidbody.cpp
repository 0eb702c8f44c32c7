/*
 * Holds a body's settings and hands them to a Bullet rigid body that exists only while the
 * component is in a physics world. Setters store the value first, then an Apply method copies it
 * to Bullet, or returns early when there is no native body. Velocities and forces have no such
 * stored copy: without a native body, velocities read as zero and writes are dropped.
 * Accelerations and move targets are kept in members for the world to use at its next step, while
 * other forces go straight to Bullet.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/NativeHandles.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
using bullet::FromBt;
using bullet::ToBt;
float StepSeconds() {
    return Engine::Current().GetTime().PhysicsStepSeconds();
}
}  // namespace

Rigidbody::Rigidbody() = default;

// The world keeps raw Rigidbody pointers in its body list and follows them each step, so a body
// must leave that list before its memory goes.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::DeclareFields(FieldSet<Rigidbody>& fields) {
    fields.Optional("mass", &Rigidbody::mass_, AtLeast(0))
        .Optional("drag", &Rigidbody::drag_, AtLeast(0))
        .Optional("angularDrag", &Rigidbody::angularDrag_, AtLeast(0))
        .Optional("useGravity", &Rigidbody::useGravity_)
        .Optional("isKinematic", &Rigidbody::isKinematic_)
        .Optional("constraints", &Rigidbody::authoredConstraints_)
        .Optional("collisionDetection", &Rigidbody::collisionDetection_);
}

void Rigidbody::OnEnable() {
    // Flags from content are merged once and then cleared, so a later enable doesn't bring back
    // constraints that SetConstraints has since removed.
    for (FreezeFlag flag : authoredConstraints_) constraints_ |= static_cast<uint32_t>(flag);
    authoredConstraints_.clear();
    // Content may give a mass of 0, which Bullet takes to mean an immovable body; the tiny floor
    // keeps it dynamic.
    mass_ = std::max(mass_, 1e-7f);
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, 1e-7f);
    ApplyMassProperties();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyGravity();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same mode again must change nothing, since the switch below zeroes velocities
    // and has the body re-added.
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    ApplyMassProperties();
    // Kinematic and dynamic bodies sit in different broadphase groups: re-add at the next step.
    if (native_) native_->shapeDirty = true;
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    constraints_ = constraints & kFreezeAll;
    ApplyFactors();
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
    collisionDetection_ = mode;
    ApplyCollisionDetection();
}

// The order matters: the mass comes first because Bullet derives the factored inverse mass and the
// gravity force from it, so ApplyFactors and ApplyGravity run last.
void Rigidbody::ApplyMassProperties() {
    if (!native_) return;
    btRigidBody& rb = *native_->body;
    native_->massDirty = false;
    if (isKinematic_) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass means zero inverse mass, so contacts and forces can't move a kinematic body.
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        if (rb.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) {
            // The velocity Bullet derived from the last kinematic move is not the body's own.
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        }
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Stands in while there are no colliders to measure: 2/5 * m * 0.5^2 = 0.1 * m.
        btVector3 inertia(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);  // a ball of radius 0.5
        if (!colliders_.empty()) rb.getCollisionShape()->calculateLocalInertia(mass_, inertia);
        rb.setMassProps(mass_, inertia);
    }
    // setMassProps changes only the local inertia; this carries it into world axes at the current
    // rotation.
    rb.updateInertiaTensor();
    ApplyFactors();
    ApplyGravity();
}

void Rigidbody::ApplyFactors() {
    if (!native_) return;
    btVector3 linear(1, 1, 1), angular(1, 1, 1);
    // The shifts rely on the X, Y and Z bits of each group being adjacent and in that order. A
    // factor of 0 stops forces and impulses from acting along or about that world axis.
    for (int axis = 0; axis < 3; ++axis) {
        if (constraints_ & (kFreezePositionX << axis)) linear[axis] = 0;
        if (constraints_ & (kFreezeRotationX << axis)) angular[axis] = 0;
    }
    native_->body->setLinearFactor(linear);
    native_->body->setAngularFactor(angular);
}

void Rigidbody::ApplyCollisionDetection() {
    if (!native_) return;
    btRigidBody& rb = *native_->body;
    if (collisionDetection_ == CollisionDetectionMode::Discrete || colliders_.empty()) {
        rb.setCcdMotionThreshold(0);
        rb.setContactProcessingThreshold(BT_LARGE_FLOAT);
        return;
    }
    btVector3 low, high;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
    btVector3 half = (high - low) * 0.5f;
    // The floor keeps the threshold above 0, which Bullet reads as no sweeping. For bounds of 0.2
    // x 0.6 x 0.2, smallest is 0.1, so sweeping starts beyond 0.05 of motion per step with a
    // sphere of radius 0.08.
    float smallest = std::max(std::min(half.x(), std::min(half.y(), half.z())), 1e-3f);
    // Sweep once the body moves more than half its thinnest extent in a step.
    rb.setCcdMotionThreshold(smallest * 0.5f);
    rb.setCcdSweptSphereRadius(smallest * 0.8f);
    rb.setContactProcessingThreshold(
        collisionDetection_ == CollisionDetectionMode::ContinuousSpeculative ? smallest : BT_LARGE_FLOAT);
}

void Rigidbody::ApplyGravity() {
    if (!native_ || !world_) return;
    native_->body->setGravity(useGravity_ && !isKinematic_ ? ToBt(world_->Gravity()) : btVector3(0, 0, 0));
}

Vec3 Rigidbody::Velocity() const {
    return native_ ? FromBt(native_->body->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (native_ && !isKinematic_) native_->body->setLinearVelocity(ToBt(velocity));
}

Vec3 Rigidbody::AngularVelocity() const {
    return native_ ? FromBt(native_->body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    if (native_ && !isKinematic_) native_->body->setAngularVelocity(ToBt(radiansPerSecond));
}

Vec3 Rigidbody::Position() const {
    return native_ ? FromBt(native_->body->getWorldTransform().getOrigin()) : GetTransform()->Position();
}

Quat Rigidbody::Rotation() const {
    if (!native_) return GetTransform()->Rotation();
    btQuaternion q = native_->body->getWorldTransform().getRotation();
    // Quat takes w first, whereas Bullet's own constructor takes it last.
    return Quat(q.w(), q.x(), q.y(), q.z());
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!native_ || isKinematic_) return;
    btRigidBody& rb = *native_->body;
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Kept as a velocity change, independent of mass: 10 over a 0.02 s step adds 0.2.
            pendingLinearDelta_ += force * StepSeconds();
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity ignores the linear factor, so it is applied here to keep frozen
            // axes still.
            rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force) * rb.getLinearFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
    if (!native_ || isKinematic_) return;
    btRigidBody& rb = *native_->body;
    // Bullet expects the point relative to the centre of mass, in world axes.
    btVector3 offset = ToBt(point - Position());
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(ToBt(force), offset);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(ToBt(force), offset);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // As the impulse that gives this velocity change to the centre of mass.
            float scale = mode == ForceMode::Acceleration ? StepSeconds() : 1.0f;
            // With mass 2 and a velocity change of 3 the impulse is 6, and 6 / 2 gives back 3.
            // Unlike in AddForce, an acceleration acts at once here instead of waiting in the
            // pending delta.
            rb.applyImpulse(ToBt(force * (mass_ * scale)), offset);
            break;
        }
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!native_ || isKinematic_) return;
    btRigidBody& rb = *native_->body;
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            pendingAngularDelta_ += torque * StepSeconds();
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            // As with linear velocity, the setter skips the factor, so frozen rotation axes are
            // masked by hand.
            rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(torque) * rb.getAngularFactor());
            break;
    }
}

void Rigidbody::MovePosition(const Vec3& position) {
    // Only records the target; a second call before the step replaces the first.
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
    // Normalised because a rotation needs a unit quaternion, and callers may pass one that has
    // drifted.
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
}

}  // namespace engine
