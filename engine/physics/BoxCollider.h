/*
 * Gives a collider the shape of a box, sized from code or content, and hands it on as a plain
 * description.
 */
#pragma once
#include "engine/physics/Collider.h"
namespace engine {
class BoxCollider : public Collider {
public:
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size) {
        // Negative components become zero: (2, -1, 3) is stored as (2, 0, 3).
        size_ = glm::max(size, Vec3(0));
        ShapeChanged();
    }
    ColliderShape Shape() const override { return {ColliderShape::Kind::Box, 0, 0, 1, size_}; }
    static void DeclareFields(FieldSet<BoxCollider>& fields) {
        fields.Optional("center", &BoxCollider::center_)
            .Optional("isTrigger", &BoxCollider::isTrigger_)
            .Optional("size", &BoxCollider::size_, AtLeast(0));
    }

private:
    Vec3 size_{1, 1, 1};
};
}  // namespace engine
