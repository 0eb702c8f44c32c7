#pragma once
#include "engine/physics/Collider.h"
namespace engine {
// A capsule along one local axis; `height` is end to end, so a height below twice the radius is a
// sphere.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius < 0 ? 0 : radius;
        ShapeChanged();
    }
    float Height() const { return height_; }
    void SetHeight(float height) {
        height_ = height < 0 ? 0 : height;
        ShapeChanged();
    }
    // 0 = X, 1 = Y, 2 = Z.
    int Direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis < 0 || axis > 2 ? 1 : axis;
        ShapeChanged();
    }
    ColliderShape Shape() const override {
        return {ColliderShape::Kind::Capsule,
                radius_,
                height_,
                direction_ < 0 || direction_ > 2 ? 1 : direction_,
                {}};
    }
    static void DeclareFields(FieldSet<CapsuleCollider>& fields) {
        fields.Optional("center", &CapsuleCollider::center_)
            .Optional("isTrigger", &CapsuleCollider::isTrigger_)
            .Optional("radius", &CapsuleCollider::radius_, AtLeast(0))
            .Optional("height", &CapsuleCollider::height_, AtLeast(0))
            .Optional("direction", &CapsuleCollider::direction_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};
}  // namespace engine
