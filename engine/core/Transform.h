#pragma once
// Position, rotation and scale of a scene object, local to its parent and in the world.
// Space: +X right, +Y up, +Z forward. Angles at the API are degrees (Euler angles applied Z, then X,
// then Y), rotations inside are quaternions. The world matrix is cached and recomputed lazily: a
// change marks the transform and its descendants dirty.
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;

    // Local values, relative to the parent.
    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& position);
    void SetLocalRotation(const Quat& rotation);
    void SetLocalScale(const Vec3& scale);
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    // World values.
    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    Vec3 EulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
    // Puts the transform at these world values under whatever parent it has now; the scale is the
    // world (lossy) scale wanted, divided by the parent's.
    void SetWorldValues(const Vec3& position, const Quat& rotation, const Vec3& worldScale);
    // Scale in the world as the product of the scales up the hierarchy; exact unless a
    // non-uniformly scaled parent is rotated relative to its child.
    Vec3 LossyScale() const;

    Vec3 Right() const;
    Vec3 Up() const;
    Vec3 Forward() const;

    const Mat4& LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;

    // Points carry position, rotation and scale; directions only rotation; vectors rotation and scale.
    Vec3 TransformPoint(const Vec3& point) const;
    Vec3 InverseTransformPoint(const Vec3& point) const;
    Vec3 TransformDirection(const Vec3& direction) const;
    Vec3 InverseTransformDirection(const Vec3& direction) const;
    Vec3 TransformVector(const Vec3& vector) const;
    Vec3 InverseTransformVector(const Vec3& vector) const;

    void Translate(const Vec3& offset, bool inWorldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool inWorldSpace = false);
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

    // Hierarchy, forwarded to the scene object.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const;
    Transform* GetChild(size_t index) const;
    // A descendant by a path of names ("Body/Hips"); null when there is none.
    Transform* Find(std::string_view path) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;

    // Called when the world matrix of this transform may have changed.
    void MarkDirty();

private:
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 localToWorld_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    void Refresh() const;
    // After a local value changed: this transform and its subtree need their world matrices anew.
    void LocalChanged();
};

// Euler angles in degrees (Z, then X, then Y) to a rotation, and back (each angle in 0..360).
Quat EulerToQuat(const Vec3& degrees);
Vec3 QuatToEuler(const Quat& rotation);

}  // namespace engine
