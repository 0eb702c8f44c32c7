/*
 * Treats the local position, rotation and scale as the truth and derives the world matrix and
 * rotation from them on demand. Setters store local values, world setters after converting them
 * into the parent's space, and then LocalChanged flags the subtree. World reads go through
 * Refresh, which brings the parent up to date first. This rests on one invariant: everything below
 * a dirty transform is dirty too. Parent and children are looked up through the owning scene
 * object, so no second copy of the hierarchy has to be kept in step.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

Quat EulerToQuat(const Vec3& degrees) {
    // Z first, then X, then Y: q = qY * qX * qZ.
    Vec3 r = glm::radians(degrees);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    // The rightmost factor acts on a vector first, which is why qz stands last.
    return glm::normalize(qy * qx * qz);
}

// Extracts in the same Y, X, Z factor order that EulerToQuat multiplies. The angles may differ
// from those originally given while describing the same rotation: -90 comes back as 270.
Vec3 QuatToEuler(const Quat& rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    Vec3 degrees = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        float& angle = degrees[i];
        // fmod keeps the sign, so negative angles still need a full turn added.
        angle = std::fmod(angle, 360.0f);
        if (angle < 0) angle += 360.0f;
        // A tiny negative angle such as -0.00001 rounds to 360 after the addition; snapping it to
        // 0 keeps results below 360.
        if (angle > 359.9999f) angle = 0;
    }
    return degrees;
}

void Transform::MarkDirty() {
    if (dirty_) return;  // descendants of a dirty transform are dirty already
    dirty_ = true;
    SceneObject* owner = GetSceneObject();
    for (size_t i = 0; i < owner->ChildCount(); ++i) owner->GetChild(i)->GetTransform()->MarkDirty();
}

void Transform::Refresh() const {
    if (!dirty_) return;
    // Read from right to left: scale, then rotate, then translate.
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    if (const Transform* parent = Parent()) {
        // This call refreshes the parent, and so on up to the first clean ancestor. A clean
        // transform therefore has only clean ancestors, which is what lets MarkDirty stop early.
        localToWorld_ = parent->LocalToWorldMatrix() * local;
        // Composed from quaternions rather than taken from the matrix, so scale cannot distort it.
        worldRotation_ = glm::normalize(parent->Rotation() * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

// Clearing the flag gets MarkDirty past its early return, so the children are visited each time;
// those already dirty end the walk there.
void Transform::LocalChanged() {
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& position) {
    localPosition_ = position;
    LocalChanged();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    LocalChanged();
}

void Transform::SetLocalScale(const Vec3& scale) {
    localScale_ = scale;
    LocalChanged();
}

Vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

// The reference points at the cache, which a later change and read will overwrite; copy it to keep
// the value.
const Mat4& Transform::LocalToWorldMatrix() const {
    Refresh();
    return localToWorld_;
}

// affineInverse relies on the last row being 0, 0, 0, 1, which holds for products of translation,
// rotation and scale. A zero scale has no inverse.
Mat4 Transform::WorldToLocalMatrix() const {
    return glm::affineInverse(LocalToWorldMatrix());
}

Vec3 Transform::Position() const {
    return Vec3(LocalToWorldMatrix()[3]);
}

Quat Transform::Rotation() const {
    Refresh();
    return worldRotation_;
}

void Transform::SetPosition(const Vec3& position) {
    const Transform* parent = Parent();
    // With a parent at x = 10 and scale 2, world x = 14 is stored as local x = (14 - 10) / 2 = 2.
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
    LocalChanged();
}

void Transform::SetRotation(const Quat& rotation) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    LocalChanged();
}

Vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const Vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    // Both local values first, then one walk of the subtree.
    const Transform* parent = Parent();
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
    LocalChanged();
}

void Transform::SetWorldValues(const Vec3& position, const Quat& rotation, const Vec3& worldScale) {
    Vec3 scale = worldScale;
    if (const Transform* parent = Parent()) {
        const Vec3 parentScale = parent->LossyScale();
        // A wanted world scale of 6 under a parent scale of 2 becomes 3 locally. An axis where the
        // parent's scale is 0 cannot be divided and keeps the wanted value as it is.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0) scale[i] /= parentScale[i];
    }
    // Stored without LocalChanged, because the call below marks the subtree anyway.
    localScale_ = scale;
    SetPositionAndRotation(position, rotation);
}

// Uses local scales alone, so it needs no Refresh, but it walks to the root on each call.
Vec3 Transform::LossyScale() const {
    Vec3 scale = localScale_;
    for (const Transform* parent = Parent(); parent; parent = parent->Parent()) scale *= parent->localScale_;
    return scale;
}

Vec3 Transform::Right() const {
    return Rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::Up() const {
    return Rotation() * Vec3(0, 1, 0);
}
Vec3 Transform::Forward() const {
    return Rotation() * Vec3(0, 0, 1);
}

Vec3 Transform::TransformPoint(const Vec3& point) const {
    // A w of 1 brings in the translation; TransformVector passes 0 to leave it out.
    return Vec3(LocalToWorldMatrix() * Vec4(point, 1));
}
Vec3 Transform::InverseTransformPoint(const Vec3& point) const {
    // The world matrix is affine: undo the translation, then the 3x3 part.
    const Mat4& m = LocalToWorldMatrix();
    return glm::inverse(glm::mat3(m)) * (point - Vec3(m[3]));
}
Vec3 Transform::TransformDirection(const Vec3& direction) const {
    return Rotation() * direction;
}
Vec3 Transform::InverseTransformDirection(const Vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}
Vec3 Transform::TransformVector(const Vec3& vector) const {
    return Vec3(LocalToWorldMatrix() * Vec4(vector, 0));
}
Vec3 Transform::InverseTransformVector(const Vec3& vector) const {
    return glm::inverse(glm::mat3(LocalToWorldMatrix())) * vector;
}

void Transform::Translate(const Vec3& offset, bool inWorldSpace) {
    // A local offset is rotated but not scaled, so (0, 0, 1) moves one world unit even at scale 2.
    SetPosition(Position() + (inWorldSpace ? offset : TransformDirection(offset)));
}

// Multiplying on the left turns about the world axes, on the right about the transform's own axes.
void Transform::Rotate(const Vec3& eulerDegrees, bool inWorldSpace) {
    Quat delta = EulerToQuat(eulerDegrees);
    if (inWorldSpace)
        SetRotation(delta * Rotation());
    else
        SetLocalRotation(localRotation_ * delta);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 forward = target - Position();
    // A target closer than about 1e-6 gives no usable direction, so the rotation stays as it was.
    if (glm::dot(forward, forward) < 1e-12f) return;
    forward = glm::normalize(forward);
    Vec3 right = glm::cross(worldUp, forward);
    // Looking along worldUp makes the cross product vanish. With the default up and a forward of
    // (0, 1, 0), the X axis gives right = (0, 0, 1) and up = (1, 0, 0).
    if (glm::dot(right, right) < 1e-12f) right = glm::cross(Vec3(1, 0, 0), forward);
    right = glm::normalize(right);
    // Forward and right are perpendicular unit vectors, so up already has length 1.
    Vec3 up = glm::cross(forward, right);
    glm::mat3 basis(right, up, forward);
    SetRotation(glm::quat_cast(basis));
}

Transform* Transform::Parent() const {
    SceneObject* parent = GetSceneObject()->Parent();
    return parent ? parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GetSceneObject()->SetParent(parent ? parent->GetSceneObject() : nullptr, worldPositionStays);
}

size_t Transform::ChildCount() const {
    return GetSceneObject()->ChildCount();
}
// The index is not checked and must be below ChildCount().
Transform* Transform::GetChild(size_t index) const {
    return GetSceneObject()->GetChild(index)->GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* found = GetSceneObject()->FindChild(path);
    return found ? found->GetTransform() : nullptr;
}

size_t Transform::SiblingIndex() const {
    return GetSceneObject()->SiblingIndex();
}
void Transform::SetSiblingIndex(size_t index) {
    GetSceneObject()->SetSiblingIndex(index);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    // The largest size_t is clamped to the last position by the scene object.
    SetSiblingIndex(static_cast<size_t>(-1));
}

// A transform counts as a child of itself here, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    return ancestor && GetSceneObject()->IsDescendantOf(ancestor->GetSceneObject());
}

}  // namespace engine
