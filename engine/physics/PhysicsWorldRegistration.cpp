// PhysicsWorld: bodies, colliders and joints joining the world and leaving it, and colliders
// changing shape.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NativeHandles.h"
#include "engine/physics/NativeWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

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

}  // namespace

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

}  // namespace engine
