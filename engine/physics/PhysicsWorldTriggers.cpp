// PhysicsWorld: trigger overlaps worked out after the step, collider pair by collider pair, and
// their enter, stay and exit events delivered to the components on both sides.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <exception>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NativeHandles.h"
#include "engine/physics/NativeWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

using bullet::IsTriggerObject;
using bullet::Pose;
using bullet::ToBt;

// Whether two convex shapes touch or overlap. A trigger needs no contact points, so this is one
// distance query between the shapes' cores (a sphere's centre, a capsule's segment, a box shrunk
// by its margin), compared with the margins that round them; overlapping cores touch.
bool ConvexShapesTouch(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                       const btTransform& poseB) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = poseB.getOrigin() - poseA.getOrigin();
    if (!btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, guess.fuzzyZero() ? btVector3(1, 0, 0) : guess,
                                   result))
        return true;  // the cores overlap (or the query gave up on shapes that barely touch)
    return result.distance <= a.getMargin() + b.getMargin();
}

}  // namespace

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
        native_->world.getPairCache()->removeOverlappingPairsContainingProxy(
            native.object->getBroadphaseHandle(), &native_->dispatcher);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    if (object.getInternalType() != btCollisionObject::CO_RIGID_BODY)
        return static_cast<Collider*>(object.getUserPointer());
    const auto& colliders = static_cast<Rigidbody*>(object.getUserPointer())->colliders_;
    if (colliders.size() == 1) return colliders[0];
    return childIndex >= 0 && childIndex < static_cast<int>(colliders.size()) ? colliders[childIndex]
                                                                              : nullptr;
}

void PhysicsWorld::UpdateTriggers() {
    btDiscreteDynamicsWorld& world = native_->world;
    // The broadphase as the step left the poses: bodies moved, and triggers with them.
    for (Rigidbody* body : bodies_) world.updateSingleAabb(body->native_->body.get());
    for (Collider* trigger : colliders_) {
        if (!trigger || !trigger->IsTrigger() || !trigger->native_->inWorld) continue;
        NativeCollider& native = *trigger->native_;
        if (FollowTransform(*trigger, native)) world.updateSingleAabb(native.object.get());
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
            if (!ConvexShapesTouch(triggerShape, triggerPose, static_cast<const btConvexShape&>(shape), pose))
                return;
            scratch_.push_back(
                {trigger->InstanceId(), hit->InstanceId(), Ref<Collider>(trigger), Ref<Collider>(hit)});
        };
        for (int k = 0; k < count; ++k) {
            const btCollisionObject& other = *ghost.getOverlappingObject(k);
            const btCollisionShape& shape = *other.getCollisionShape();
            if (shape.isCompound()) {
                const auto& compound = static_cast<const btCompoundShape&>(shape);
                for (int c = 0; c < compound.getNumChildShapes(); ++c)
                    touch(*compound.getChildShape(c),
                          other.getWorldTransform() * compound.getChildTransform(c), ColliderOf(other, c));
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
