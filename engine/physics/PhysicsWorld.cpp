#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletBlockCache.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NativeHandles.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

// A capsule whose radius and length change in place, so a collider can grow every step without a
// new shape (and so without touching the body's compound or the broadphase).
class AdjustableCapsule : public btCapsuleShape {
public:
    AdjustableCapsule(int axis, float radius, float cylinder) : btCapsuleShape(radius, cylinder) {
        m_upAxis = axis;
        Set(radius, cylinder);
    }
    void Set(float radius, float cylinder) {
        btVector3 dims(radius, radius, radius);
        dims[m_upAxis] = 0.5f * cylinder;
        m_implicitShapeDimensions = dims;
        m_collisionMargin = radius;
    }
};

// Shape dimensions after the object's scale: spheres and capsules take the largest axis.
struct ScaledShape {
    ColliderShape shape;
    float radius;
    float cylinder;
    Vec3 halfExtents;
};

ScaledShape Scale(const ColliderShape& shape, const Vec3& scale) {
    Vec3 s = glm::abs(scale);
    float uniform = std::max(s.x, std::max(s.y, s.z));
    ScaledShape out{shape, std::max(shape.radius * uniform, 1e-4f), 0,
                    glm::max(shape.size * s * 0.5f, Vec3(1e-4f))};
    if (shape.kind == ColliderShape::Kind::Capsule)
        out.cylinder = std::max(shape.height * s[shape.direction] - 2 * out.radius, 0.0f);
    return out;
}

std::unique_ptr<btCollisionShape> MakeShape(const ScaledShape& scaled) {
    switch (scaled.shape.kind) {
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(scaled.radius);
        case ColliderShape::Kind::Capsule:
            return std::make_unique<AdjustableCapsule>(scaled.shape.direction, scaled.radius,
                                                       scaled.cylinder);
        case ColliderShape::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(scaled.halfExtents));
            box->setMargin(std::min(
                0.04f, std::min(scaled.halfExtents.x, std::min(scaled.halfExtents.y, scaled.halfExtents.z))));
            return box;
        }
    }
    return nullptr;
}

// Updates a sphere or capsule in place; false when the shape must be made anew.
bool AdjustShape(btCollisionShape& shape, const ScaledShape& scaled) {
    if (scaled.shape.kind == ColliderShape::Kind::Sphere && shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        static_cast<btSphereShape&>(shape).setUnscaledRadius(scaled.radius);
        return true;
    }
    if (scaled.shape.kind == ColliderShape::Kind::Capsule &&
        shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE &&
        static_cast<btCapsuleShape&>(shape).getUpAxis() == scaled.shape.direction) {
        static_cast<AdjustableCapsule&>(shape).Set(scaled.radius, scaled.cylinder);
        return true;
    }
    return false;
}

Rigidbody* FindBody(Collider& collider) {
    for (SceneObject* object = collider.GetSceneObject(); object; object = object->Parent())
        for (size_t i = 0; i < object->ComponentCount(); ++i)
            if (auto* body = dynamic_cast<Rigidbody*>(object->GetComponentAt(i));
                body && body->IsActiveAndEnabled())
                return body;
    return nullptr;
}

bool IsTriggerObject(const btCollisionObject* object) {
    return object->getInternalType() == btCollisionObject::CO_GHOST_OBJECT;
}

// Keeps pairs of layers that do not collide apart in the broadphase. A trigger's pairs are those it
// may report (see PhysicsWorld::TriggerMayMeet); their layers are checked per collider once they
// touch, since the colliders of one body may sit on different layers.
struct LayerFilter : btOverlapFilterCallback {
    const LayerMatrix* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        auto* objectA = static_cast<btCollisionObject*>(a->m_clientObject);
        auto* objectB = static_cast<btCollisionObject*>(b->m_clientObject);
        if (IsTriggerObject(objectA)) return PhysicsWorld::TriggerMayMeet(*objectA, *objectB);
        if (IsTriggerObject(objectB)) return PhysicsWorld::TriggerMayMeet(*objectB, *objectA);
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        return layers->Collide(objectA->getUserIndex(), objectB->getUserIndex());
    }
};

// Trigger pairs stay out of the simulation step (triggers never push anything) and are worked out
// after it, against the poses the step wrote back.
struct TriggerAwareDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (IsTriggerObject(a) || IsTriggerObject(b)) return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Whether two convex shapes touch or overlap. A trigger needs no contact points, so this is one
// distance query between the shapes' cores (a sphere's centre, a capsule's segment, a box shrunk
// by its margin), compared with the margins that round them; overlapping cores touch.
bool ConvexShapesTouch(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                       const btTransform& poseB) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = poseB.getOrigin() - poseA.getOrigin();
    if (!btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, guess.fuzzyZero() ? btVector3(1, 0, 0) : guess, result))
        return true;  // the cores overlap (or the query gave up on shapes that barely touch)
    return result.distance <= a.getMargin() + b.getMargin();
}

}  // namespace

NativeBody::NativeBody() = default;
NativeBody::~NativeBody() = default;
NativeCollider::NativeCollider() = default;
NativeCollider::~NativeCollider() = default;
NativeJoint::NativeJoint() = default;
NativeJoint::~NativeJoint() = default;

// Grows the pair cache's pair array and hash table to hold `pairs` pairs at once, by adding as many
// pairs of stand-in proxies and removing them again (the cache keeps its size). Pairs form all the
// time while a level runs (the body meets the road parts ahead); without this the cache grew its
// tables in the middle of a level.
void ReservePairs(btHashedOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
    int count = 2;
    while (count * (count - 1) / 2 < pairs) ++count;
    std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        proxies[i].m_uniqueId = i + 1;
        proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
    }
    int added = 0;
    for (int i = 0; i < count && added < pairs; ++i)
        for (int j = i + 1; j < count && added < pairs; ++j, ++added) cache.addOverlappingPair(&proxies[i], &proxies[j]);
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) cache.removeOverlappingPair(&proxies[i], &proxies[j], &dispatcher);
}

// Room made when the world is made, so that a running level does not grow these.
constexpr int kReservedPairs = 2048;           // broadphase pairs
constexpr int kReservedTriggerOverlaps = 16;   // objects listed per trigger (a body's bones)
constexpr size_t kReservedTriggerPairs = 256;  // trigger pairs touching at once, and their events
constexpr size_t kReservedBulletBlocks = 16;       // free physics blocks of each small size...
constexpr size_t kReservedBulletBlockBytes = 1024;  // ...up to this one (a compound's manifold list)

struct NativeWorld {
    NativeWorld() { ReservePairs(pairCache, dispatcher, kReservedPairs); }
    btDefaultCollisionConfiguration configuration;
    TriggerAwareDispatcher dispatcher{&configuration};
    btHashedOverlappingPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;
    btGhostPairCallback ghostPairs;  // keeps each trigger's own list of broadphase pairs
};

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    if (!bullet::BulletBlockCache::InUse()) Log::Error("the physics library allocates without its block cache");
    // The small blocks of new pairs (collision algorithms, their child and manifold arrays): room
    // for a level's first ones.
    bullet::BulletBlockCache::Installed().Reserve(kReservedBulletBlockBytes, kReservedBulletBlocks);
    auto settings = PhysicsSettings::Load(engine.Content());
    gravity_ = settings->gravity;
    layers_ = settings->Layers(engine.Content());
    native_ = std::make_unique<NativeWorld>();
    native_->filter.layers = &layers_;
    native_->world.getPairCache()->setOverlapFilterCallback(&native_->filter);
    native_->world.getPairCache()->setInternalGhostPairCallback(&native_->ghostPairs);
    native_->world.setGravity(ToBt(gravity_));
    // Static colliders and triggers refresh their bounds when they move (see BeforeStep), so the
    // world need not recompute every one of them each step.
    native_->world.setForceUpdateAllAabbs(false);
    pairs_.reserve(kReservedTriggerPairs);
    scratch_.reserve(kReservedTriggerPairs);
    events_.reserve(2 * kReservedTriggerPairs);
    endedPairs_.reserve(kReservedTriggerPairs);
    receivers_.reserve(64);
    hook_ = engine.AddFrameHook(FramePhase::PhysicsSimulation,
                                [this] { Step(engine_.GetTime().PhysicsStepSeconds()); });
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveFrameHook(hook_);
    // Components may outlive the world (services go before the scenes): cut them loose.
    for (CharacterJoint* joint : joints_) DestroyJoint(*joint), joint->world_ = nullptr;
    for (Collider* collider : colliders_) {
        if (!collider) continue;
        if (collider->native_ && collider->native_->inWorld)
            native_->world.removeCollisionObject(collider->native_->object.get());
        delete collider->native_;
        collider->native_ = nullptr;
        collider->world_ = nullptr;
        collider->body_ = nullptr;
    }
    for (Rigidbody* body : bodies_) {
        native_->world.removeRigidBody(body->native_->body.get());
        delete body->native_;
        body->native_ = nullptr;
        body->world_ = nullptr;
        body->colliders_.clear();
    }
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Current().Service<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    gravity_ = gravity;
    native_->world.setGravity(ToBt(gravity));
    for (Rigidbody* body : bodies_) body->ApplyGravity();
}

// ---- registration ----

void PhysicsWorld::AddBody(Rigidbody& body) {
    auto* native = new NativeBody();
    native->empty = std::make_unique<btEmptyShape>();
    native->compound = std::make_unique<btCompoundShape>(true, 4);
    btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, native->empty.get(),
                                                  btVector3(0, 0, 0));
    info.m_linearDamping = 0;  // drag is ours, see Rigidbody.h
    info.m_angularDamping = 0;
    info.m_friction = 0.6f;
    native->body = std::make_unique<btRigidBody>(info);
    native->body->setFlags(native->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    native->body->setActivationState(DISABLE_DEACTIVATION);
    native->body->setUserPointer(&body);
    native->body->setUserIndex(body.GetSceneObject()->Layer());
    Transform* transform = body.GetTransform();
    body.syncedPosition_ = transform->Position();
    body.syncedRotation_ = transform->Rotation();
    native->body->setCenterOfMassTransform(Pose(body.syncedPosition_, body.syncedRotation_));
    body.native_ = native;
    body.world_ = this;
    int depth = 0;
    for (SceneObject* o = body.GetSceneObject()->Parent(); o; o = o->Parent()) ++depth;
    body.depth_ = depth;
    body.ApplyMassProperties();
    body.ApplyFactors();
    body.ApplyCollisionDetection();
    body.ApplyGravity();
    native_->world.addRigidBody(native->body.get());
    bodies_.push_back(&body);
    topologyDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    for (CharacterJoint* joint : joints_)
        if (joint->native_ &&
            (joint->GetComponent<Rigidbody>() == &body || joint->ConnectedBody() == &body)) {
            DestroyJoint(*joint);
            joint->needsRebuild_ = true;
        }
    for (Collider* collider : body.colliders_) {
        collider->body_ = nullptr;
        collider->childIndex_ = -1;
    }
    for (Collider* collider : colliders_)
        if (collider && collider->body_ == &body) {
            collider->body_ = nullptr;
            if (collider->IsTrigger() && collider->native_) ForgetTriggerPairs(*collider);
        }
    body.colliders_.clear();
    native_->world.removeRigidBody(body.native_->body.get());
    delete body.native_;
    body.native_ = nullptr;
    body.world_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
    topologyDirty_ = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    auto* native = new NativeCollider();
    native->scale = collider.GetTransform()->LossyScale();
    native->shape = MakeShape(Scale(collider.Shape(), native->scale));
    collider.native_ = native;
    collider.world_ = this;
    collider.body_ = nullptr;
    collider.childIndex_ = -1;
    collider.slot_ = colliders_.size();
    colliders_.push_back(&collider);
    topologyDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    // Pairs with this collider end now, while both sides can still be told. They go on top of a
    // list kept between calls (an exit callback may remove another collider, which stacks above).
    const size_t firstEnded = endedPairs_.size();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->trigger.Get() == &collider || it->other.Get() == &collider || !it->trigger || !it->other) {
            endedPairs_.push_back(*it);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    const size_t endEnded = endedPairs_.size();
    // A trigger only moves with its body; a solid collider is part of the body's shape.
    bool inShape = collider.body_ && collider.childIndex_ >= 0;
    if (inShape) {
        auto& list = collider.body_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
    }
    for (size_t k = firstEnded; k < endEnded; ++k) {
        Collider* trigger = endedPairs_[k].trigger.Get();
        Collider* other = endedPairs_[k].other.Get();
        if (trigger && other) Deliver(TriggerEvent::Exit, *trigger, *other);
    }
    endedPairs_.resize(firstEnded);
    if (collider.native_ && collider.native_->inWorld)
        native_->world.removeCollisionObject(collider.native_->object.get());
    if (inShape && collider.body_ && collider.body_->native_)
        RebuildBodyShape(*collider.body_);  // before the shape goes
    delete collider.native_;
    collider.native_ = nullptr;
    collider.world_ = nullptr;
    collider.body_ = nullptr;
    collider.childIndex_ = -1;
    // Leaves a hole, closed at the next step: a level unloading removes its colliders one by one.
    colliders_[collider.slot_] = nullptr;
    ++colliderHoles_;
}

void PhysicsWorld::CloseColliderHoles() {
    if (colliderHoles_ == 0) return;
    size_t kept = 0;
    for (Collider* collider : colliders_) {
        if (!collider) continue;
        collider->slot_ = kept;
        colliders_[kept++] = collider;
    }
    colliders_.resize(kept);
    colliderHoles_ = 0;
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
    NativeCollider* native = collider.native_;
    ScaledShape scaled = Scale(collider.Shape(), native->scale);
    if (AdjustShape(*native->shape, scaled)) {
        if (collider.childIndex_ >= 0 && collider.body_ && collider.body_->native_) {
            NativeBody& body = *collider.body_->native_;
            // Same child transform; this refreshes the child's bounds in the compound.
            if (collider.childIndex_ < body.compound->getNumChildShapes())
                body.compound->updateChildTransform(
                    collider.childIndex_, body.compound->getChildTransform(collider.childIndex_), true);
            body.massDirty = true;
        } else if (native->inWorld) {
            native_->world.updateSingleAabb(native->object.get());
        }
        return;
    }
    // Another kind of shape: make it anew and let the step put it in place.
    if (native->inWorld) {
        native_->world.removeCollisionObject(native->object.get());
        native->inWorld = false;
    }
    native->object.reset();
    if (collider.childIndex_ >= 0 && collider.body_) {
        auto& list = collider.body_->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
        RebuildBodyShape(*collider.body_);  // before the old shape goes
    }
    native->shape = MakeShape(scaled);
    collider.body_ = nullptr;  // re-homed by the step
    collider.childIndex_ = -1;
    topologyDirty_ = true;
}

void PhysicsWorld::AddJoint(CharacterJoint& joint) {
    joint.world_ = this;
    joint.needsRebuild_ = true;
    joints_.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    DestroyJoint(joint);
    joint.world_ = nullptr;
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &joint), joints_.end());
}

// ---- joints ----

void PhysicsWorld::SettleJoints() {
    for (CharacterJoint* joint : joints_) {
        if (joint->needsRebuild_) BuildJoint(*joint);
        if (joint->native_ && joint->limitsDirty_) ApplyJointLimits(*joint);
    }
}

namespace {
constexpr float kFreeLimit = 170;  // degrees; limits at or above it leave that motion free

bool AllLimitsLoose(const SoftJointLimit& low, const SoftJointLimit& high, const SoftJointLimit& swing1,
                    const SoftJointLimit& swing2) {
    return low.limit <= -kFreeLimit && high.limit >= kFreeLimit && swing1.limit >= kFreeLimit &&
           swing2.limit >= kFreeLimit;
}
}  // namespace

void PhysicsWorld::BuildJoint(CharacterJoint& joint) {
    DestroyJoint(joint);
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    Rigidbody* connected = joint.ConnectedBody();
    if (!own || !own->native_) return;  // waits for its body; tried again when a body appears
    if (connected && !connected->native_) return;
    joint.needsRebuild_ = false;

    // The joint frame on this body: x along the twist axis, z along the swing axis (Bullet's
    // swing 1 turns about z, swing 2 about y).
    Transform* transform = joint.GetTransform();
    Vec3 x = glm::length(joint.axis_) > 1e-6f ? glm::normalize(joint.axis_) : Vec3(1, 0, 0);
    Vec3 z = joint.swingAxis_ - glm::dot(joint.swingAxis_, x) * x;
    if (glm::length(z) < 1e-6f)
        z = glm::abs(x.y) < 0.9f ? glm::cross(x, Vec3(0, 1, 0)) : glm::cross(x, Vec3(1, 0, 0));
    z = glm::normalize(z);
    Vec3 y = glm::cross(z, x);
    Quat basis = glm::quat_cast(glm::mat3(x, y, z));
    Vec3 ownPosition = transform->Position();
    Quat ownRotation = transform->Rotation();
    Vec3 anchorWorld = transform->TransformPoint(joint.anchor_);
    Quat frameWorld = ownRotation * basis;

    auto* native = new NativeJoint();
    native->pivotA = glm::inverse(ownRotation) * (anchorWorld - ownPosition);
    native->basisA = basis;
    if (connected) {
        Transform* other = connected->GetTransform();
        Quat otherInverse = glm::inverse(other->Rotation());
        if (joint.autoConfigureConnectedAnchor_)
            joint.connectedAnchor_ = other->InverseTransformPoint(anchorWorld);
        Vec3 connectedWorld = other->TransformPoint(joint.connectedAnchor_);
        native->pivotB = otherInverse * (connectedWorld - other->Position());
        native->basisB = otherInverse * frameWorld;
    } else {
        if (joint.autoConfigureConnectedAnchor_) joint.connectedAnchor_ = anchorWorld;
        native->pivotB = joint.connectedAnchor_;
        native->basisB = frameWorld;
        native->connectedToWorld = true;
    }
    joint.native_ = native;
    joint.appliedTwistOffset_ = 0;
    joint.limitsDirty_ = true;
    ApplyJointLimits(joint);
}

void PhysicsWorld::MakeConstraint(CharacterJoint& joint) {
    NativeJoint& native = *joint.native_;
    if (native.constraint) native_->world.removeConstraint(native.constraint.get());
    btRigidBody& bodyA = *joint.GetComponent<Rigidbody>()->native_->body;
    btRigidBody& bodyB =
        native.connectedToWorld ? btTypedConstraint::getFixedBody() : *joint.ConnectedBody()->native_->body;
    if (native.free) {
        native.constraint =
            std::make_unique<btPoint2PointConstraint>(bodyA, bodyB, ToBt(native.pivotA), ToBt(native.pivotB));
    } else {
        native.constraint = std::make_unique<btConeTwistConstraint>(
            bodyA, bodyB, Pose(native.pivotA, native.basisA), Pose(native.pivotB, native.basisB));
        joint.appliedTwistOffset_ = 0;
    }
    // Jointed bones do not collide with each other.
    native_->world.addConstraint(native.constraint.get(), true);
}

void PhysicsWorld::DestroyJoint(CharacterJoint& joint) {
    if (!joint.native_) return;
    if (joint.native_->constraint) native_->world.removeConstraint(joint.native_->constraint.get());
    delete joint.native_;
    joint.native_ = nullptr;
}

void PhysicsWorld::ApplyJointLimits(CharacterJoint& joint) {
    joint.limitsDirty_ = false;
    NativeJoint& native = *joint.native_;
    bool free =
        AllLimitsLoose(joint.lowTwistLimit_, joint.highTwistLimit_, joint.swing1Limit_, joint.swing2Limit_);
    if (!native.constraint || free != native.free) {
        native.free = free;
        MakeConstraint(joint);
    }
    if (free) return;
    auto& cone = static_cast<btConeTwistConstraint&>(*native.constraint);
    constexpr float kRadians = 3.14159265f / 180.0f;
    auto clampAngle = [](float degrees) { return std::clamp(degrees, 0.0f, 179.0f); };
    float low = std::clamp(joint.lowTwistLimit_.limit, -179.0f, 179.0f);
    float high = std::clamp(joint.highTwistLimit_.limit, -179.0f, 179.0f);
    if (high < low) std::swap(low, high);
    // Bullet's twist range is symmetric: turn this body's frame to the middle of the range. Bullet
    // measures the connected body's twist against this one, hence the minus.
    float middle = 0.5f * (low + high);
    if (middle != joint.appliedTwistOffset_) {
        btTransform frameA = Pose(native.pivotA, native.basisA);
        frameA.setRotation(frameA.getRotation() * btQuaternion(btVector3(1, 0, 0), -middle * kRadians));
        cone.setFrames(frameA, cone.getBFrame());
        joint.appliedTwistOffset_ = middle;
    }
    float bounciness = std::clamp(std::max({joint.lowTwistLimit_.bounciness, joint.highTwistLimit_.bounciness,
                                            joint.swing1Limit_.bounciness, joint.swing2Limit_.bounciness}),
                                  0.0f, 1.0f);
    bool springy = joint.twistLimitSpring_.spring > 0 || joint.swingLimitSpring_.spring > 0;
    cone.setLimit(clampAngle(joint.swing1Limit_.limit) * kRadians,
                  clampAngle(joint.swing2Limit_.limit) * kRadians, 0.5f * (high - low) * kRadians,
                  springy ? 0.8f : 1.0f, 0.3f, 1.0f - 0.5f * bounciness);
}

// ---- the step ----

void PhysicsWorld::Step(float seconds) {
    if (seconds <= 0) return;
    CloseColliderHoles();
    SettleTopology();
    SettleJoints();
    BeforeStep(seconds);
    native_->world.stepSimulation(seconds, 0, seconds);
    AfterStep();
    UpdateTriggers();
    ++steps_;
}

void PhysicsWorld::SettleTopology() {
    if (topologyDirty_) {
        topologyDirty_ = false;
        std::vector<JoiningObject> joining;
        for (Collider* collider : colliders_) {
            if (!collider) continue;
            Rigidbody* body = FindBody(*collider);
            Rigidbody* holder = collider->IsTrigger() ? nullptr : body;
            NativeCollider& native = *collider->native_;
            bool standsAlone = native.object != nullptr;
            bool inCompound = collider->childIndex_ >= 0 && collider->body_;
            if (holder && inCompound && collider->body_ == holder) continue;
            if (!holder && standsAlone) {
                if (collider->body_ != body) {
                    collider->body_ = body;
                    ForgetTriggerPairs(*collider);  // it meets other things now
                }
                continue;
            }
            // Leave the old place.
            if (inCompound) {
                auto& list = collider->body_->colliders_;
                list.erase(std::remove(list.begin(), list.end(), collider), list.end());
                collider->body_->native_->shapeDirty = true;
                collider->childIndex_ = -1;
            }
            if (standsAlone) {
                if (native.inWorld) native_->world.removeCollisionObject(native.object.get());
                native.inWorld = false;
                native.object.reset();
            }
            collider->body_ = body;
            if (holder) {
                holder->colliders_.push_back(collider);
                holder->native_->shapeDirty = true;
                collider->childIndex_ = -2;  // placed by the rebuild below
            } else {
                if (collider->IsTrigger()) {
                    auto ghost = std::make_unique<btGhostObject>();
                    ghost->getOverlappingPairs().reserve(kReservedTriggerOverlaps);
                    native.object = std::move(ghost);
                } else
                    native.object = std::make_unique<btCollisionObject>();
                native.object->setCollisionShape(native.shape.get());
                native.object->setUserPointer(collider);
                native.object->setUserIndex(collider->GetSceneObject()->Layer());
                Transform* transform = collider->GetTransform();
                native.syncedPosition = transform->Position();
                native.syncedRotation = transform->Rotation();
                btTransform pose = Pose(native.syncedPosition, native.syncedRotation);
                pose.setOrigin(pose * ToBt(collider->Center() * native.scale));
                native.object->setWorldTransform(pose);
                // Resting: the world's step leaves its bounds alone; they are refreshed when it moves.
                native.object->setActivationState(ISLAND_SLEEPING);
                if (collider->IsTrigger()) {
                    // In the broadphase, which lists what may touch it; it never collides.
                    native.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
                    joining.push_back({native.object.get(), btBroadphaseProxy::SensorTrigger,
                                       btBroadphaseProxy::AllFilter});
                } else {
                    native.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                    joining.push_back({native.object.get(), btBroadphaseProxy::StaticFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter});
                }
                native.inWorld = true;
            }
        }
        AddScattered(joining);
        std::stable_sort(bodies_.begin(), bodies_.end(),
                         [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
    }
    for (Rigidbody* body : bodies_) {
        if (body->native_->shapeDirty) RebuildBodyShape(*body);
        if (body->native_->massDirty) UpdateMass(*body);
    }
}

void PhysicsWorld::AddScattered(const std::vector<JoiningObject>& joining) {
    // The broadphase's tree puts each new object beside the nearest one it finds on its way down,
    // so objects arriving in order along a line (a level's road, its items) grow a chain as deep
    // as their number, and each insertion walks all of it. Taken with a stride of about 0.618 of
    // the count (coprime to it), each object falls between two taken before it: the tree stays
    // balanced and the order stays the same from run to run.
    const size_t count = joining.size();
    if (count == 0) return;
    size_t stride = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(count) * 0.6180339887));
    while (std::gcd(stride, count) != 1) ++stride;
    for (size_t i = 0, at = 0; i < count; ++i, at = (at + stride) % count)
        native_->world.addCollisionObject(joining[at].object, joining[at].group, joining[at].mask);
}

void PhysicsWorld::RebuildBodyShape(Rigidbody& body) {
    NativeBody& native = *body.native_;
    native.shapeDirty = false;
    btRigidBody* rb = native.body.get();
    native_->world.removeRigidBody(rb);
    while (native.compound->getNumChildShapes() > 0)
        native.compound->removeChildShapeByIndex(native.compound->getNumChildShapes() - 1);
    Transform* bodyTransform = body.GetTransform();
    Quat inverseBody = glm::inverse(bodyTransform->Rotation());
    Vec3 bodyPosition = bodyTransform->Position();
    btCollisionShape* shape = native.empty.get();
    for (size_t i = 0; i < body.colliders_.size(); ++i) {
        Collider* collider = body.colliders_[i];
        Transform* transform = collider->GetTransform();
        Vec3 centre = transform->TransformPoint(collider->Center());
        Vec3 offset = inverseBody * (centre - bodyPosition);
        Quat turn = inverseBody * transform->Rotation();
        collider->childIndex_ = static_cast<int>(i);
        // One collider at the body's origin is the body's shape itself: cheaper, and Bullet sweeps
        // only convex shapes for continuous collision detection.
        if (body.colliders_.size() == 1 && glm::length(offset) < 1e-6f &&
            std::abs(std::abs(turn.w) - 1) < 1e-6f) {
            shape = collider->native_->shape.get();
            break;
        }
        native.compound->addChildShape(Pose(offset, turn), collider->native_->shape.get());
        shape = native.compound.get();
    }
    rb->setCollisionShape(shape);
    native.massDirty = true;
    UpdateMass(body);
    body.ApplyCollisionDetection();
    rb->setUserIndex(body.GetSceneObject()->Layer());
    native_->world.addRigidBody(rb);
    body.ApplyGravity();
}

void PhysicsWorld::UpdateMass(Rigidbody& body) {
    body.native_->massDirty = false;
    body.ApplyMassProperties();
}

void PhysicsWorld::BeforeStep(float seconds) {
    // An object moved to another layer: its broadphase pairs are dropped and formed again under the
    // layer matrix.
    auto relayer = [this](btCollisionObject& object, int layer) {
        if (object.getUserIndex() == layer) return;
        object.setUserIndex(layer);
        if (object.getBroadphaseHandle())
            native_->world.getPairCache()->removeOverlappingPairsContainingProxy(object.getBroadphaseHandle(),
                                                                                 &native_->dispatcher);
    };
    for (Rigidbody* body : bodies_) {
        btRigidBody& rb = *body->native_->body;
        relayer(rb, body->GetSceneObject()->Layer());
        Transform* transform = body->GetTransform();
        if (body->isKinematic_) {
            Vec3 position = body->hasMovePosition_ ? body->movePosition_ : transform->Position();
            Quat rotation = body->hasMoveRotation_ ? body->moveRotation_ : transform->Rotation();
            // Bullet derives the kinematic velocity from the previous and the new pose.
            rb.setInterpolationWorldTransform(rb.getWorldTransform());
            rb.setWorldTransform(Pose(position, rotation));
            continue;
        }
        Vec3 position = transform->Position();
        Quat rotation = transform->Rotation();
        bool moved = position != body->syncedPosition_ || rotation != body->syncedRotation_;
        if (body->hasMovePosition_) position = body->movePosition_, moved = true;
        if (body->hasMoveRotation_) rotation = body->moveRotation_, moved = true;
        body->hasMovePosition_ = body->hasMoveRotation_ = false;
        if (moved) {
            rb.setCenterOfMassTransform(Pose(position, rotation));
            body->syncedPosition_ = position;
            body->syncedRotation_ = rotation;
        }
        Vec3 velocity = FromBt(rb.getLinearVelocity()) + body->pendingLinearDelta_;
        Vec3 angular = FromBt(rb.getAngularVelocity()) + body->pendingAngularDelta_;
        body->pendingLinearDelta_ = body->pendingAngularDelta_ = Vec3(0);
        velocity /= 1 + body->drag_ * seconds;
        angular /= 1 + body->angularDrag_ * seconds;
        for (int axis = 0; axis < 3; ++axis) {
            if (body->constraints_ & (kFreezePositionX << axis)) velocity[axis] = 0;
            if (body->constraints_ & (kFreezeRotationX << axis)) angular[axis] = 0;
        }
        rb.setLinearVelocity(ToBt(velocity));
        rb.setAngularVelocity(ToBt(angular));
    }
    for (Collider* collider : colliders_) {
        if (!collider) continue;
        NativeCollider& native = *collider->native_;
        if (!native.inWorld) continue;
        relayer(*native.object, collider->GetSceneObject()->Layer());
        Transform* transform = collider->GetTransform();
        Vec3 position = transform->Position();
        Quat rotation = transform->Rotation();
        if (position == native.syncedPosition && rotation == native.syncedRotation) continue;
        native.syncedPosition = position;
        native.syncedRotation = rotation;
        btTransform pose = Pose(position, rotation);
        pose.setOrigin(pose * ToBt(collider->Center() * native.scale));
        native.object->setWorldTransform(pose);
        native_->world.updateSingleAabb(native.object.get());
    }
}

namespace {
// Bullet keeps a body's turn as a matrix; the quaternion read from it takes either sign depending on
// the turn (the sign flips at about 120 degrees). Of the two, the one nearer the previous rotation
// keeps the transform's rotation continuous from step to step, as an integrated quaternion is, so
// that code comparing it with another rotation component-wise sees no jump.
Quat ContinuousRotation(const btTransform& pose, const Quat& previous) {
    const Quat rotation = FromBt(pose.getRotation());
    return glm::dot(rotation, previous) < 0 ? -rotation : rotation;
}
}  // namespace

void PhysicsWorld::AfterStep() {
    for (Rigidbody* body : bodies_) {
        btRigidBody& rb = *body->native_->body;
        Transform* transform = body->GetTransform();
        if (body->isKinematic_) {
            if (body->hasMovePosition_ || body->hasMoveRotation_) {
                const btTransform& pose = rb.getWorldTransform();
                transform->SetPositionAndRotation(FromBt(pose.getOrigin()),
                                                  ContinuousRotation(pose, body->syncedRotation_));
                body->hasMovePosition_ = body->hasMoveRotation_ = false;
            }
            body->syncedPosition_ = transform->Position();
            body->syncedRotation_ = transform->Rotation();
            continue;
        }
        btTransform pose = rb.getWorldTransform();
        if (body->constraints_ & kFreezePosition) {
            // The solver's position correction may still nudge a frozen axis: put it back.
            btVector3 origin = pose.getOrigin();
            for (int axis = 0; axis < 3; ++axis)
                if (body->constraints_ & (kFreezePositionX << axis))
                    origin[axis] = body->syncedPosition_[axis];
            pose.setOrigin(origin);
            if ((body->constraints_ & kFreezeRotation) == kFreezeRotation)
                pose.setRotation(ToBt(body->syncedRotation_));
            rb.setCenterOfMassTransform(pose);
        } else if ((body->constraints_ & kFreezeRotation) == kFreezeRotation) {
            pose.setRotation(ToBt(body->syncedRotation_));
            rb.setCenterOfMassTransform(pose);
        }
        if (body->constraints_) {
            btVector3 velocity = rb.getLinearVelocity(), angular = rb.getAngularVelocity();
            for (int axis = 0; axis < 3; ++axis) {
                if (body->constraints_ & (kFreezePositionX << axis)) velocity[axis] = 0;
                if (body->constraints_ & (kFreezeRotationX << axis)) angular[axis] = 0;
            }
            rb.setLinearVelocity(velocity);
            rb.setAngularVelocity(angular);
        }
        transform->SetPositionAndRotation(FromBt(pose.getOrigin()),
                                          ContinuousRotation(pose, body->syncedRotation_));
    }
    // Read back after all writes: a parent's write moves its children.
    for (Rigidbody* body : bodies_) {
        Transform* transform = body->GetTransform();
        body->syncedPosition_ = transform->Position();
        body->syncedRotation_ = transform->Rotation();
    }
}

// ---- triggers ----

bool PhysicsWorld::TriggerMayMeet(const btCollisionObject& trigger, const btCollisionObject& other) {
    if (IsTriggerObject(&other)) return false;
    const auto* collider = static_cast<const Collider*>(trigger.getUserPointer());
    if (other.getInternalType() == btCollisionObject::CO_RIGID_BODY)
        return static_cast<const Rigidbody*>(other.getUserPointer()) != collider->body_;
    // A static collider: met only by a trigger that moves with a body.
    return collider->body_ != nullptr;
}

void PhysicsWorld::ForgetTriggerPairs(Collider& trigger) {
    NativeCollider& native = *trigger.native_;
    if (native.inWorld && native.object->getBroadphaseHandle())
        native_->world.getPairCache()->removeOverlappingPairsContainingProxy(native.object->getBroadphaseHandle(),
                                                                             &native_->dispatcher);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    if (object.getInternalType() != btCollisionObject::CO_RIGID_BODY)
        return static_cast<Collider*>(object.getUserPointer());
    const auto& colliders = static_cast<Rigidbody*>(object.getUserPointer())->colliders_;
    if (colliders.size() == 1) return colliders[0];
    return childIndex >= 0 && childIndex < static_cast<int>(colliders.size()) ? colliders[childIndex] : nullptr;
}

void PhysicsWorld::UpdateTriggers() {
    btDiscreteDynamicsWorld& world = native_->world;
    // The broadphase as the step left the poses: bodies moved, and triggers with them.
    for (Rigidbody* body : bodies_) world.updateSingleAabb(body->native_->body.get());
    for (Collider* trigger : colliders_) {
        if (!trigger || !trigger->IsTrigger() || !trigger->native_->inWorld) continue;
        NativeCollider& native = *trigger->native_;
        Transform* transform = trigger->GetTransform();
        const Vec3 position = transform->Position();
        const Quat rotation = transform->Rotation();
        if (position == native.syncedPosition && rotation == native.syncedRotation) continue;
        native.syncedPosition = position;
        native.syncedRotation = rotation;
        btTransform pose = Pose(position, rotation);
        pose.setOrigin(pose * ToBt(trigger->Center() * native.scale));
        native.object->setWorldTransform(pose);
        world.updateSingleAabb(native.object.get());
    }
    native_->broadphase.calculateOverlappingPairs(&native_->dispatcher);

    // Each pair the broadphase keeps for a trigger, tested collider by collider: bounds first,
    // then the shapes.
    scratch_.clear();
    for (Collider* trigger : colliders_) {
        if (!trigger || !trigger->IsTrigger() || !trigger->native_->inWorld) continue;
        auto& ghost = static_cast<btGhostObject&>(*trigger->native_->object);
        const int count = ghost.getNumOverlappingObjects();
        if (count == 0 || !trigger->native_->shape->isConvex()) continue;
        const auto& triggerShape = static_cast<const btConvexShape&>(*trigger->native_->shape);
        const btTransform& triggerPose = ghost.getWorldTransform();
        btVector3 triggerMin, triggerMax;
        triggerShape.getAabb(triggerPose, triggerMin, triggerMax);
        const int triggerLayer = trigger->GetSceneObject()->Layer();
        auto touch = [&](const btCollisionShape& shape, const btTransform& pose, Collider* hit) {
            if (!hit || !shape.isConvex()) return;
            btVector3 otherMin, otherMax;
            shape.getAabb(pose, otherMin, otherMax);
            if (!TestAabbAgainstAabb2(triggerMin, triggerMax, otherMin, otherMax)) return;
            if (!LayersCollide(triggerLayer, hit->GetSceneObject()->Layer())) return;
            if (!ConvexShapesTouch(triggerShape, triggerPose, static_cast<const btConvexShape&>(shape), pose)) return;
            scratch_.push_back({trigger->InstanceId(), hit->InstanceId(), Ref<Collider>(trigger), Ref<Collider>(hit)});
        };
        for (int k = 0; k < count; ++k) {
            const btCollisionObject& other = *ghost.getOverlappingObject(k);
            const btCollisionShape& shape = *other.getCollisionShape();
            if (shape.isCompound()) {
                const auto& compound = static_cast<const btCompoundShape&>(shape);
                for (int c = 0; c < compound.getNumChildShapes(); ++c)
                    touch(*compound.getChildShape(c), other.getWorldTransform() * compound.getChildTransform(c),
                          ColliderOf(other, c));
            } else {
                touch(shape, other.getWorldTransform(), ColliderOf(other, -1));
            }
        }
    }

    auto order = [](const TriggerPair& a, const TriggerPair& b) {
        return a.triggerId != b.triggerId ? a.triggerId < b.triggerId : a.otherId < b.otherId;
    };
    std::sort(scratch_.begin(), scratch_.end(), order);
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end(),
                               [](const TriggerPair& a, const TriggerPair& b) {
                                   return a.triggerId == b.triggerId && a.otherId == b.otherId;
                               }),
                   scratch_.end());
    // Work out the events first, then switch to the new pairs, then deliver: callbacks may enable,
    // disable or destroy colliders, which edits pairs_.
    events_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < scratch_.size()) {
        if (j == scratch_.size() || (i < pairs_.size() && order(pairs_[i], scratch_[j]))) {
            events_.emplace_back(TriggerEvent::Exit, pairs_[i++]);
        } else if (i == pairs_.size() || order(scratch_[j], pairs_[i])) {
            events_.emplace_back(TriggerEvent::Enter, scratch_[j++]);
        } else {
            events_.emplace_back(TriggerEvent::Stay, scratch_[j++]);
            ++i;
        }
    }
    pairs_.swap(scratch_);
    for (auto& [event, pair] : events_) {
        Collider* trigger = pair.trigger.Get();
        Collider* other = pair.other.Get();
        if (!trigger || !other || !trigger->native_ || !other->native_) continue;
        Deliver(event, *trigger, *other);
    }
}

void PhysicsWorld::Deliver(TriggerEvent event, Collider& trigger, Collider& other) {
    SceneObject* targets[4] = {
        trigger.GetSceneObject(),
        trigger.AttachedRigidbody() ? trigger.AttachedRigidbody()->GetSceneObject() : nullptr,
        other.GetSceneObject(),
        other.AttachedRigidbody() ? other.AttachedRigidbody()->GetSceneObject() : nullptr};
    Ref<Collider> triggerRef(&trigger), otherRef(&other);
    Ref<SceneObject> refs[4] = {targets[0], targets[1], targets[2], targets[3]};
    for (int k = 0; k < 4; ++k) {
        if (!targets[k] || (k == 1 && targets[1] == targets[0]) || (k == 3 && targets[3] == targets[2]))
            continue;
        SceneObject* target = refs[k].Get();
        Collider* subject = k < 2 ? otherRef.Get() : triggerRef.Get();
        if (!target || !subject) continue;
        DeliverTo(event, *target, *subject);
    }
}

void PhysicsWorld::DeliverTo(TriggerEvent event, SceneObject& target, Collider& other) {
    // The receivers go on top of a list kept between steps, so that a delivery made from inside a
    // callback (a collider disabled there ends its pairs at once) stacks above this one.
    const size_t first = receivers_.size();
    for (size_t i = 0; i < target.ComponentCount(); ++i) receivers_.emplace_back(target.GetComponentAt(i));
    const size_t end = receivers_.size();
    static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    Ref<Collider> otherRef(&other);
    for (size_t r = first; r < end; ++r) {
        Component* component = receivers_[r].Get();
        if (!component || !component->IsActiveAndEnabled() || !otherRef) continue;
        try {
            switch (event) {
                case TriggerEvent::Enter:
                    component->OnTriggerEnter(other);
                    break;
                case TriggerEvent::Stay:
                    component->OnTriggerStay(other);
                    break;
                case TriggerEvent::Exit:
                    component->OnTriggerExit(other);
                    break;
            }
        } catch (const std::exception& error) {
            Log::Error(Format("{0} [{1}.{2} on '{3}']", error.what(), component->TypeName(),
                              names[static_cast<int>(event)], component->Name()));
        } catch (...) {
            Log::Error(
                Format("unknown exception [{0}.{1}]", component->TypeName(), names[static_cast<int>(event)]));
        }
    }
    receivers_.resize(first);
}

}  // namespace engine
