#pragma once
// The physics world's Bullet objects and the filters that keep layers and triggers apart, shared by
// the PhysicsWorld files of this folder and by nothing else:
//   PhysicsWorld.cpp              the world made from the settings, and torn down;
//   PhysicsWorldRegistration.cpp  bodies, colliders and joints joining and leaving;
//   PhysicsWorldJoints.cpp        joints built into constraints, their limits;
//   PhysicsWorldStep.cpp          one step: the topology settled, poses in, the simulation, poses out;
//   PhysicsWorldTriggers.cpp      trigger overlaps worked out and their events delivered.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstddef>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace bullet {

inline bool IsTriggerObject(const btCollisionObject* object) {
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

}  // namespace bullet

// Room made when the world is made, so that a running level does not grow these.
inline constexpr int kReservedPairs = 2048;                // broadphase pairs
inline constexpr int kReservedTriggerOverlaps = 16;        // objects listed per trigger (a body's bones)
inline constexpr size_t kReservedTriggerPairs = 256;       // trigger pairs touching at once, and their events
inline constexpr size_t kReservedBulletBlocks = 16;        // free physics blocks of each small size...
inline constexpr size_t kReservedBulletBlockBytes = 1024;  // ...up to this one (a compound's manifold list)

struct NativeWorld {
    NativeWorld();  // with room for kReservedPairs pairs
    btDefaultCollisionConfiguration configuration;
    bullet::TriggerAwareDispatcher dispatcher{&configuration};
    btHashedOverlappingPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    bullet::LayerFilter filter;
    btGhostPairCallback ghostPairs;  // keeps each trigger's own list of broadphase pairs
};

}  // namespace engine
