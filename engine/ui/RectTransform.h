#pragma once
// The layout of a UI element inside its parent's rectangle, in canvas units (y up):
// anchors (0..1 of the parent's rectangle, min and max corners), a pivot (0..1 of its own
// rectangle), a size delta (added to the anchored span) and an anchored position (the pivot's
// offset from the anchors' reference point). The scene object's Transform stays the truth for
// position, rotation and scale; this component keeps the local position in line with the layout,
// so moving the Transform in world space moves the anchored position with it.
//   {"type": "Engine.RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
//    "pivot": [0.5, 0.5], "sizeDelta": [200, 80], "anchoredPosition": [0, -100]}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Canvas;

// A rectangle: position of its bottom-left corner and its size.
struct UiRect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
    Vec2 Max() const { return min + size; }
    Vec2 Centre() const { return min + size * 0.5f; }
};

class RectTransform : public Component {
public:
    const Vec2& AnchorMin() const { return anchorMin_; }
    const Vec2& AnchorMax() const { return anchorMax_; }
    const Vec2& Pivot() const { return pivot_; }
    const Vec2& SizeDelta() const { return sizeDelta_; }
    // Changing anchors, pivot or size keeps the anchored position, as layout tools expect; setting
    // the value it has does nothing.
    void SetAnchorMin(const Vec2& anchor);
    void SetAnchorMax(const Vec2& anchor);
    void SetPivot(const Vec2& pivot);
    void SetSizeDelta(const Vec2& size);

    Vec2 AnchoredPosition() const;
    // x, y as AnchoredPosition(); z is the local z of the transform.
    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition(const Vec2& position);
    void SetAnchoredPosition3D(const Vec3& position);

    // Forwarded to the Transform, for code that treats the UI transform as one thing.
    Vec3 LocalScale() const;
    void SetLocalScale(const Vec3& scale);
    Vec3 Position() const;
    void SetPosition(const Vec3& position);

    // The own rectangle relative to the pivot, in local units.
    UiRect Rect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]) const;
    RectTransform* ParentRect() const;

    // Re-applies the layout after the parent's rectangle changed (the canvas runs this on its tree
    // before drawing and hit-testing).
    void ApplyLayout();
    // A root canvas places its own transform and sets its size; its layout is not derived from a parent.
    void SetDrivenByCanvas(bool driven);
    // Tells the root canvas above that its tree needs laying out again: anchors, pivot and size
    // change the rectangles below, an element enabled or moved under another parent has to be
    // placed. (Setting the anchored position applies the layout on the spot; nothing else depends
    // on where the element sits in its parent.)
    void MarkLayoutDirty();

    void OnCreate() override;
    void OnEnable() override;
    void OnParentChanged() override;

    static void DeclareFields(FieldSet<RectTransform>& fields) {
        fields.Optional("anchorMin", &RectTransform::anchorMin_)
            .Optional("anchorMax", &RectTransform::anchorMax_)
            .Optional("pivot", &RectTransform::pivot_)
            .Optional("sizeDelta", &RectTransform::sizeDelta_)
            .Optional("anchoredPosition", &RectTransform::authoredPosition_);
    }

private:
    // Where the anchored position is measured from, in the parent's local space.
    Vec2 ReferenceOffset() const;
    // The canvas on this element's own object, if any.
    Canvas* OwnCanvas() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 authoredPosition_{0, 0};
    Vec2 appliedOffset_{0, 0};
    bool drivenByCanvas_ = false;
    bool placed_ = false;
    mutable Ref<SceneObject> cachedParent_;
    mutable size_t cachedParentComponents_ = 0;
    mutable Ref<RectTransform> cachedParentRect_;
    mutable size_t cachedOwnComponents_ = 0;
    mutable Ref<Canvas> cachedOwnCanvas_;
};

}  // namespace engine
