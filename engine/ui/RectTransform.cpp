#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::ParentRect() const {
    // Looked up again only when the parent or its components changed: layout and hit-testing ask
    // for it for every element many times a frame.
    SceneObject* parent = GetSceneObject()->Parent();
    if (!parent) return nullptr;
    if (parent != cachedParent_.Get() || parent->ComponentCount() != cachedParentComponents_ ||
        cachedParentRect_.IsDestroyed()) {
        cachedParent_ = parent;
        cachedParentComponents_ = parent->ComponentCount();
        cachedParentRect_ = parent->GetComponent<RectTransform>();
    }
    return cachedParentRect_.Get();
}

Canvas* RectTransform::OwnCanvas() const {
    // As the parent's rectangle: looked up again only when this object's components changed.
    SceneObject* object = GetSceneObject();
    if (object->ComponentCount() != cachedOwnComponents_ || cachedOwnCanvas_.IsDestroyed()) {
        cachedOwnComponents_ = object->ComponentCount();
        cachedOwnCanvas_ = object->GetComponent<Canvas>();
    }
    return cachedOwnCanvas_.Get();
}

UiRect RectTransform::Rect() const {
    Vec2 parentSize(0, 0);
    // A rectangle driven by its canvas ignores its parent, so sizeDelta_ alone is its size.
    if (!drivenByCanvas_)
        if (RectTransform* parent = ParentRect()) parentSize = parent->Rect().size;
    // With a parent 400 wide, anchors at 0 and 1 and a sizeDelta_ of -20, the width is 400 * 1 -
    // 20 = 380. Equal anchors leave just sizeDelta_.
    Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return UiRect{-pivot_ * size, size};
}

Vec2 RectTransform::ReferenceOffset() const {
    if (drivenByCanvas_) return Vec2(0, 0);
    RectTransform* parent = ParentRect();
    if (!parent) return Vec2(0, 0);
    UiRect parentRect = parent->Rect();
    // The reference point is the pivot's place between the anchors, in the parent's rectangle.
    Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    // For a parent from -200 with width 400, anchors 0 and 1 and pivot 0.5, this is -200 + 400 *
    // 0.5 = 0, the parent's middle.
    return parentRect.min + parentRect.size * anchor;
}

Vec2 RectTransform::AnchoredPosition() const {
    return Vec2(GetTransform()->LocalPosition()) - appliedOffset_;
}

Vec3 RectTransform::AnchoredPosition3D() const {
    Vec2 xy = AnchoredPosition();
    return Vec3(xy, GetTransform()->LocalPosition().z);
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
    SetAnchoredPosition3D(Vec3(position, GetTransform()->LocalPosition().z));
}

void RectTransform::SetAnchoredPosition3D(const Vec3& position) {
    // Renewed before the write, so that later reads subtract exactly what is added here.
    appliedOffset_ = ReferenceOffset();
    GetTransform()->SetLocalPosition(Vec3(Vec2(position) + appliedOffset_, position.z));
}

void RectTransform::ApplyLayout() {
    // Until OnCreate has placed it, the element has no layout to keep.
    if (!placed_) return;
    Vec2 offset = ReferenceOffset();
    if (offset == appliedOffset_) return;
    Vec3 local = GetTransform()->LocalPosition();
    // Adds only the difference, so a position set directly on the Transform survives.
    local += Vec3(offset - appliedOffset_, 0);
    appliedOffset_ = offset;
    GetTransform()->SetLocalPosition(local);
}

void RectTransform::OnCreate() {
    placed_ = true;
    // The Transform's position so far is added to the authored one, and the sum counts as
    // anchored.
    SetAnchoredPosition(authoredPosition_ + Vec2(GetTransform()->LocalPosition()));
}

void RectTransform::SetAnchorMin(const Vec2& anchor) {
    if (anchor == anchorMin_) return;
    Vec2 position = AnchoredPosition();
    MarkLayoutDirty();
    anchorMin_ = anchor;
    SetAnchoredPosition(position);
}
void RectTransform::SetAnchorMax(const Vec2& anchor) {
    if (anchor == anchorMax_) return;
    Vec2 position = AnchoredPosition();
    MarkLayoutDirty();
    anchorMax_ = anchor;
    SetAnchoredPosition(position);
}
void RectTransform::SetPivot(const Vec2& pivot) {
    if (pivot == pivot_) return;
    Vec2 position = AnchoredPosition();
    MarkLayoutDirty();
    pivot_ = pivot;
    SetAnchoredPosition(position);
}
void RectTransform::SetSizeDelta(const Vec2& size) {
    if (size == sizeDelta_) return;
    MarkLayoutDirty();
    sizeDelta_ = size;
}
void RectTransform::SetDrivenByCanvas(bool driven) {
    if (driven != drivenByCanvas_) MarkLayoutDirty();
    drivenByCanvas_ = driven;
}

void RectTransform::MarkLayoutDirty() {
    // The root canvas is the topmost one above; a tree under no canvas is laid out once it gets one.
    // Up the elements by the parent rectangles and canvases they keep (the HUD changes one every
    // frame), then on by the objects should one above have no RectTransform.
    Canvas* root = nullptr;
    const RectTransform* top = this;
    for (const RectTransform* rect = this; rect; rect = rect->ParentRect()) {
        if (Canvas* canvas = rect->OwnCanvas()) root = canvas;
        top = rect;
    }
    for (SceneObject* object = top->GetSceneObject()->Parent(); object; object = object->Parent())
        if (auto* canvas = object->GetComponent<Canvas>()) root = canvas;
    if (root) root->MarkLayoutDirty(*this);
}

void RectTransform::OnEnable() {
    MarkLayoutDirty();
}

void RectTransform::OnParentChanged() {
    MarkLayoutDirty();
}

Vec3 RectTransform::LocalScale() const {
    return GetTransform()->LocalScale();
}
void RectTransform::SetLocalScale(const Vec3& scale) {
    GetTransform()->SetLocalScale(scale);
}
Vec3 RectTransform::Position() const {
    return GetTransform()->Position();
}
void RectTransform::SetPosition(const Vec3& position) {
    GetTransform()->SetPosition(position);
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    UiRect rect = Rect();
    const Transform& t = *GetTransform();
    Vec2 max = rect.Max();
    // Neighbouring corners must stay next to each other, since ContainsScreenPoint takes each pair
    // as an edge.
    corners[0] = t.TransformPoint(Vec3(rect.min.x, rect.min.y, 0));
    corners[1] = t.TransformPoint(Vec3(rect.min.x, max.y, 0));
    corners[2] = t.TransformPoint(Vec3(max.x, max.y, 0));
    corners[3] = t.TransformPoint(Vec3(max.x, rect.min.y, 0));
}

}  // namespace engine
