#pragma once
// A collision shape on a scene object. It belongs to the nearest enabled Rigidbody on its object or
// an ancestor; without one it is static (roads, obstacles). A trigger collider does not collide:
// it reports colliders that overlap it through OnTriggerEnter / OnTriggerStay / OnTriggerExit.
// Shape changes (a radius every physics step, say) take effect at the next step without
// rebuilding anything else.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct NativeCollider;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The body this collider is part of, or null for a static collider or trigger.
    Rigidbody* AttachedRigidbody() const { return body_; }

    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    // Subclasses call this when their dimensions change.
    void ShapeChanged();

    Vec3 center_{0, 0, 0};
    bool isTrigger_ = false;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* world_ = nullptr;
    NativeCollider* native_ = nullptr;  // owned by the world while the collider is enabled
    Rigidbody* body_ = nullptr;
    int childIndex_ = -1;  // in the body's compound shape
    size_t slot_ = 0;      // in the world's list of colliders
};

}  // namespace engine
