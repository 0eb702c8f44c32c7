// PhysicsWorld: one step. Enabled and disabled bodies and colliders settle into place, the poses of
// transforms go in, the simulation steps, and the poses of dynamic bodies come back out.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NativeHandles.h"
#include "engine/physics/NativeWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

Rigidbody* FindBody(Collider& collider) {
    for (SceneObject* object = collider.GetSceneObject(); object; object = object->Parent())
        for (size_t i = 0; i < object->ComponentCount(); ++i)
            if (auto* body = dynamic_cast<Rigidbody*>(object->GetComponentAt(i));
                body && body->IsActiveAndEnabled())
                return body;
    return nullptr;
}

}  // namespace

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
                PlaceObject(*collider, native);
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
        if (FollowTransform(*collider, native)) native_->world.updateSingleAabb(native.object.get());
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

}  // namespace engine
