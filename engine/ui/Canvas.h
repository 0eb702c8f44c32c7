#pragma once
// The root of a UI tree. A root canvas (one with no canvas above it) places itself:
//   ScreenSpaceOverlay: over the whole screen; canvas world space is screen pixels.
//   ScreenSpaceCamera:  facing its render camera at `planeDistance` in front of it, filling that
//                       camera's view, so UI elements have world positions in that camera's world.
//                       Without a render camera it behaves as an overlay.
//   WorldSpace:         where its transform puts it, its size as its RectTransform says.
// Canvases draw after the scene in increasing sorting order (then in order of enabling); hit-testing
// goes the other way. A CanvasScaler on the same object sets the scale factor.
//   {"type": "Engine.Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "worldCamera": "UICamera",
//    "planeDistance": 100, "sortingOrder": 0}}
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::array values{
        std::pair{CanvasRenderMode::ScreenSpaceOverlay, std::string_view("ScreenSpaceOverlay")},
        std::pair{CanvasRenderMode::ScreenSpaceCamera, std::string_view("ScreenSpaceCamera")},
        std::pair{CanvasRenderMode::WorldSpace, std::string_view("WorldSpace")}};
};

class Canvas : public Component {
public:
    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode);
    Camera* WorldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // Canvas units to screen pixels.
    float ScaleFactor() const;
    // The camera that sees this canvas; null for an overlay (or a camera canvas without camera).
    Camera* EventCamera() const;
    // A world point of this canvas's world to screen pixels (z: distance in front of the camera).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // Matrix from this canvas's world to clip space, for drawing.
    Mat4 ViewProjection(const Vec2& screen) const;

    // Places the canvas (root only) and lays out its tree.
    void UpdateLayout();
    // Places the canvas (root only) if what its placement depends on changed (the screen, the
    // scaler, the render camera's view and place, the render mode and plane distance) and lays
    // out its tree if anything in it changed since the last layout (see
    // RectTransform::MarkLayoutDirty); the screen's size and the scale reach the tree through the
    // root's size.
    void UpdateLayoutIfChanged();
    // The whole tree is laid out again on the next layout.
    void MarkLayoutDirty() { layoutDirty_ = true; }
    // `changed` (an element of the tree) and what lies under it are laid out again on the next
    // layout: its anchors, pivot and size place it in its parent and its children in it, nothing
    // else.
    void MarkLayoutDirty(RectTransform& changed);
    // A CanvasScaler on this object was enabled or disabled.
    void OnScalerChanged();
    uint64_t EnableOrder() const { return enableOrder_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<Canvas>& fields) {
        fields.Optional("renderMode", &Canvas::renderMode_)
            .Optional("worldCamera", &Canvas::worldCamera_)
            .Optional("planeDistance", &Canvas::planeDistance_)
            .Optional("sortingOrder", &Canvas::sortingOrder_);
    }

private:
    // What a root canvas's placement is worked out from; while none of it changes the canvas is
    // not placed again.
    struct PlacementInputs {
        CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay;
        Vec2 screen{0, 0};
        bool scaled = false;
        Vec2 referenceResolution{0, 0};
        float match = 0;
        const Camera* camera = nullptr;
        Vec4 pixelRect{0, 0, 0, 0};
        float fieldOfView = 0;
        float planeDistance = 0;
        Vec3 cameraPosition{0, 0, 0};
        Quat cameraRotation{1, 0, 0, 0};
        bool operator==(const PlacementInputs&) const = default;
    };
    PlacementInputs CurrentPlacementInputs() const;
    void PlaceRoot(RectTransform& rect, const PlacementInputs& inputs);
    RectTransform* Rect();
    CanvasScaler* Scaler() const;

    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    uint64_t enableOrder_ = 0;
    // Subtrees to lay out when the whole tree is not; beyond kMaxDirtySubtrees the whole tree is.
    static constexpr size_t kMaxDirtySubtrees = 16;
    bool layoutDirty_ = true;
    std::vector<Ref<RectTransform>> dirtySubtrees_;
    std::optional<PlacementInputs> placedFor_;  // empty: place on the next layout
    Ref<RectTransform> rect_;
    mutable Ref<CanvasScaler> scaler_;  // found on first need, again after a scaler comes or goes
    mutable bool scalerFound_ = false;
};

}  // namespace engine
