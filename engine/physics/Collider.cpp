/*
 * Ties a collider's life and changes to the physics world: it is registered while enabled, and
 * edits reach the world as flags or calls.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/NativeHandles.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // Kept in a local because RemoveCollider clears world_. The flag flips between the two calls,
    // so the collider leaves as the old kind and returns as the new.
    PhysicsWorld* world = world_;
    if (world) world->RemoveCollider(*this);
    isTrigger_ = trigger;
    if (world) world->AddCollider(*this);
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    if (!world_ || !native_) return;
    if (childIndex_ >= 0 && body_ && body_->native_)
        body_->native_->shapeDirty = true;
    else
        native_->syncedRotation = Quat(0, 0, 0, 0);  // never a real pose: re-placed at the next step
}

void Collider::ShapeChanged() {
    if (world_ && native_) world_->ColliderShapeChanged(*this);
}

}  // namespace engine
