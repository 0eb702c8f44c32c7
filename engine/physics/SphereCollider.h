/*
 * Gives the collider system a ball described by one radius, which code changes through a setter
 * that raises negative values to 0 and then reports the new shape.
 */
#pragma once
#include "engine/physics/Collider.h"
namespace engine {
class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius < 0 ? 0 : radius;
        // Called after the store, so a Shape() call made in response already sees the new radius.
        ShapeChanged();
    }
    ColliderShape Shape() const override { return {ColliderShape::Kind::Sphere, radius_, 0, 1, {}}; }
    static void DeclareFields(FieldSet<SphereCollider>& fields) {
        fields.Optional("center", &SphereCollider::center_)
            .Optional("isTrigger", &SphereCollider::isTrigger_)
            .Optional("radius", &SphereCollider::radius_, AtLeast(0));
    }

private:
    float radius_ = 0.5f;
};
}  // namespace engine
