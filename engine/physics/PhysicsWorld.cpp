// PhysicsWorld: the world made from the physics settings, and torn down. The rest of the class is
// in the files NativeWorld.h lists, one concern each.
#include "engine/physics/PhysicsWorld.h"

#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletBlockCache.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NativeHandles.h"
#include "engine/physics/NativeWorld.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

using bullet::Pose;
using bullet::ToBt;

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
        for (int j = i + 1; j < count && added < pairs; ++j, ++added)
            cache.addOverlappingPair(&proxies[i], &proxies[j]);
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            cache.removeOverlappingPair(&proxies[i], &proxies[j], &dispatcher);
}

}  // namespace

NativeBody::NativeBody() = default;
NativeBody::~NativeBody() = default;
NativeCollider::NativeCollider() = default;
NativeCollider::~NativeCollider() = default;

void PlaceObject(const Collider& collider, NativeCollider& native) {
    const Transform* transform = collider.GetTransform();
    native.syncedPosition = transform->Position();
    native.syncedRotation = transform->Rotation();
    btTransform pose = Pose(native.syncedPosition, native.syncedRotation);
    pose.setOrigin(pose * ToBt(collider.Center() * native.scale));
    native.object->setWorldTransform(pose);
}

bool FollowTransform(const Collider& collider, NativeCollider& native) {
    const Transform* transform = collider.GetTransform();
    if (transform->Position() == native.syncedPosition && transform->Rotation() == native.syncedRotation) return false;
    PlaceObject(collider, native);
    return true;
}
NativeJoint::NativeJoint() = default;
NativeJoint::~NativeJoint() = default;

NativeWorld::NativeWorld() {
    ReservePairs(pairCache, dispatcher, kReservedPairs);
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    if (!bullet::BulletBlockCache::InUse())
        Log::Error("the physics library allocates without its block cache");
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
    // Bodies are flagged to ignore the world's gravity, so setting it on the world does not reach
    // them; each has to apply it for itself.
    for (Rigidbody* body : bodies_) body->ApplyGravity();
}

}  // namespace engine
