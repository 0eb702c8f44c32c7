/*
 * Places root canvases to fill the screen or a camera's view and lays out the rectangles beneath
 * them, redoing either step only when something it depends on has changed. UiRegistry::LayoutAll
 * drives a pass: safe-area fitters first, then each root canvas, which compares its current
 * placement inputs with those it was last placed for and then lays out the whole tree or just the
 * subtrees marked since. Setters and enabling force a full layout at once, while a scaler change
 * only drops cached state for the next pass. The UiRegistry service holds the enabled canvases and
 * counts the work done.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

namespace {
// Taken afresh at every enable, so a canvas switched off and on again sorts after its equals.
uint64_t nextEnableOrder = 1;

Vec2 ScreenSize() {
    const Application& app = Engine::Current().GetApplication();
    return Vec2(static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight()));
}

// Sets only what changed, so that a still canvas does not mark its whole tree dirty every frame.
void Place(RectTransform& rect, Transform& t, const Vec2& size, const Vec3& position, const Quat& rotation,
           float scale) {
    // The position passed in is the middle of the canvas, so the pivot has to be the middle too.
    if (rect.Pivot() != Vec2(0.5f, 0.5f)) rect.SetPivot(Vec2(0.5f, 0.5f));
    if (rect.SizeDelta() != size) rect.SetSizeDelta(size);
    if (t.Position() != position || t.Rotation() != rotation) t.SetPositionAndRotation(position, rotation);
    if (t.LocalScale() != Vec3(scale)) t.SetLocalScale(Vec3(scale));
}

// The object's RectTransform, told by its registered type (`rectType`) without a cast per component.
RectTransform* RectOf(const SceneObject& object, const TypeInfo* rectType) {
    if (!rectType) return object.GetComponent<RectTransform>();
    // Matches the exact type from the second component on; a RectTransform in the first slot would
    // not be found.
    for (size_t i = 1; i < object.ComponentCount(); ++i)
        if (object.GetComponentAt(i)->Type() == rectType) return static_cast<RectTransform*>(object.GetComponentAt(i));
    return nullptr;
}

// Parents are laid out before their children. An inactive object ends its whole branch, while an
// active one without a RectTransform is passed over and its children still visited.
void LayoutTree(SceneObject& object, const TypeInfo* rectType, uint64_t& laidOut) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* rect = RectOf(object, rectType)) {
        rect->ApplyLayout();
        ++laidOut;
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) LayoutTree(*object.GetChild(i), rectType, laidOut);
}
}  // namespace

float CanvasScaler::ScaleFactor(const Vec2& screen) const {
    // Sizes of zero or less have no usable logarithm, and PlaceRoot divides by the result.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(w + (h - w) * std::clamp(match, 0.0f, 1.0f));
}

void CanvasScaler::OnEnable() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->OnScalerChanged();
}

void CanvasScaler::OnDisable() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->OnScalerChanged();
}

void Canvas::SetRenderMode(CanvasRenderMode mode) {
    renderMode_ = mode;
    UpdateLayout();
}
void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    UpdateLayout();
}
void Canvas::SetPlaneDistance(float distance) {
    planeDistance_ = distance;
    UpdateLayout();
}

bool Canvas::IsRootCanvas() const {
    SceneObject* parent = GetSceneObject()->Parent();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

// Walks all the way up without stopping at the first canvas, so the outermost one wins; with none
// above, it is this canvas.
Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (SceneObject* o = GetSceneObject()->Parent(); o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) root = canvas;
    return root;
}

CanvasScaler* Canvas::Scaler() const {
    // The flag also remembers that there is no scaler, which a null scaler_ alone could not tell
    // from a search not yet made.
    if (!scalerFound_) {
        scaler_ = GetComponent<CanvasScaler>();
        scalerFound_ = true;
    }
    return scaler_.Get();
}

void Canvas::OnScalerChanged() {
    scalerFound_ = false;
    placedFor_.reset();
}

RectTransform* Canvas::Rect() {
    if (!rect_) rect_ = GetComponent<RectTransform>();
    return rect_.Get();
}

float Canvas::ScaleFactor() const {
    if (renderMode_ == CanvasRenderMode::WorldSpace) return 1;
    auto* scaler = Scaler();
    return scaler && scaler->IsActiveAndEnabled() ? scaler->ScaleFactor(ScreenSize()) : 1.0f;
}

// Null also when no camera is set in the other modes; a camera-space canvas is then placed and
// projected like an overlay.
Camera* Canvas::EventCamera() const {
    if (renderMode_ == CanvasRenderMode::ScreenSpaceOverlay) return nullptr;
    return worldCamera_.Get();
}

Vec3 Canvas::WorldToScreenPoint(const Vec3& world) const {
    Camera* camera = EventCamera();
    return camera ? camera->WorldToScreenPoint(world) : world;
}

Mat4 Canvas::ViewProjection(const Vec2& screen) const {
    if (Camera* camera = EventCamera()) return camera->ProjectionMatrix() * camera->ViewMatrix();
    // One world unit is one pixel here, with the origin at the lower left: on a screen 1920 wide,
    // x = 960 lands in the middle.
    return glm::orthoLH_NO(0.0f, screen.x, 0.0f, screen.y, -10000.0f, 10000.0f);
}

// Gathers what PlaceRoot's result depends on. Anything new that PlaceRoot reads must be added here
// too, or a change in it will not cause a new placement.
Canvas::PlacementInputs Canvas::CurrentPlacementInputs() const {
    PlacementInputs inputs;
    inputs.mode = renderMode_;
    if (renderMode_ == CanvasRenderMode::WorldSpace) return inputs;
    inputs.screen = ScreenSize();
    if (const CanvasScaler* scaler = Scaler(); scaler && scaler->IsActiveAndEnabled()) {
        inputs.scaled = true;
        inputs.referenceResolution = scaler->referenceResolution;
        inputs.match = scaler->match;
    }
    if (const Camera* camera = EventCamera()) {
        inputs.camera = camera;
        inputs.pixelRect = camera->PixelRect();
        inputs.fieldOfView = camera->fieldOfView;
        inputs.planeDistance = planeDistance_;
        const Transform& ct = *camera->GetTransform();
        inputs.cameraPosition = ct.Position();
        inputs.cameraRotation = ct.Rotation();
    }
    return inputs;
}

void Canvas::PlaceRoot(RectTransform& rect, const PlacementInputs& inputs) {
    rect.SetDrivenByCanvas(true);
    if (inputs.mode == CanvasRenderMode::WorldSpace) return;
    ++Engine::Current().Service<UiRegistry>().rootPlacements;
    Transform& t = *GetTransform();
    const float scale = ScaleFactor();
    if (const Camera* camera = inputs.camera) {
        // The canvas fills the camera's view at the plane distance.
        const Vec4& pixels = inputs.pixelRect;
        const float distance = inputs.planeDistance;
        // A view without height falls back to 1 rather than dividing by zero.
        const float worldPerPixel = pixels.w > 0 ? camera->FrustumHeightAt(distance) / pixels.w : 1.0f;
        const Vec3 forward = inputs.cameraRotation * Vec3(0, 0, 1);
        // Size and scale cancel out to fill the view: if it is 10 units high over 1000 pixels, a
        // scale of 2 gives a height of 500 and a local scale of 0.02, again 10 units.
        Place(rect, t, Vec2(pixels.z, pixels.w) / scale, inputs.cameraPosition + forward * distance,
              inputs.cameraRotation, worldPerPixel * scale);
        return;
    }
    const Vec2 screen = inputs.screen;
    // At scale 2 a 1920 by 1080 screen gives a size of 960 by 540 centred on (960, 540), matching
    // the pixel projection in ViewProjection.
    Place(rect, t, screen / scale, Vec3(screen * 0.5f, 0), Quat(1, 0, 0, 0), scale);
}

void Canvas::UpdateLayout() {
    layoutDirty_ = true;
    placedFor_.reset();
    UpdateLayoutIfChanged();
}

void Canvas::UpdateLayoutIfChanged() {
    // Marks are kept while the canvas is off; OnEnable asks for a full layout anyway.
    if (!IsActiveAndEnabled()) return;
    RectTransform* rect = Rect();
    if (!rect) return;
    if (IsRootCanvas()) {
        const PlacementInputs inputs = CurrentPlacementInputs();
        // Placement comes before the dirty test below, so layout marks raised by resizing the root
        // are dealt with in this same pass.
        if (!placedFor_ || !(*placedFor_ == inputs)) {
            PlaceRoot(*rect, inputs);
            placedFor_ = inputs;
        }
    } else {
        placedFor_.reset();  // placed again should it become a root
    }
    if (!layoutDirty_ && dirtySubtrees_.empty()) return;
    UiRegistry& registry = Engine::Current().Service<UiRegistry>();
    ++registry.treeLayouts;
    if (layoutDirty_) {
        LayoutTree(*GetSceneObject(), rect->Type(), registry.elementLayouts);
    } else {
        for (const Ref<RectTransform>& changed : dirtySubtrees_)
            if (RectTransform* subtree = changed.Get())
                LayoutTree(*subtree->GetSceneObject(), rect->Type(), registry.elementLayouts);
    }
    // Cleared only after the layout, so marks made on this canvas while it runs are dropped as
    // well.
    layoutDirty_ = false;
    dirtySubtrees_.clear();
}

void Canvas::MarkLayoutDirty(RectTransform& changed) {
    if (layoutDirty_) return;  // the whole tree goes anyway
    // The cap keeps the linear search below short; past it, one walk of the whole tree replaces
    // the list.
    if (&changed == rect_.Get() || dirtySubtrees_.size() >= kMaxDirtySubtrees) {
        layoutDirty_ = true;
        return;
    }
    // Only exact repeats are dropped. A parent and its child can both be listed, and the child is
    // then laid out twice.
    for (const Ref<RectTransform>& subtree : dirtySubtrees_)
        if (subtree.Get() == &changed) return;
    dirtySubtrees_.emplace_back(&changed);
}

void Canvas::OnCreate() {
    // Without a RectTransform, UpdateLayoutIfChanged would return without doing anything.
    if (!GetComponent<RectTransform>()) GetSceneObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Engine& engine = Engine::Current();
    engine.Service<EventSystem>();  // pointer input reaches canvases from now on
    enableOrder_ = nextEnableOrder++;
    RenderRegistry::Add(engine.Service<UiRegistry>().canvases, this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    // Looks for the registry without insisting on it; if there is none, there is nothing to leave.
    if (auto* registry = Engine::Current().FindService<UiRegistry>())
        RenderRegistry::Remove(registry->canvases, this);
}

// ---- registry ----

void UiRegistry::SortedRootCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* canvas : canvases)
        if (canvas->IsRootCanvas()) out.push_back(canvas);
    // The enable order breaks ties, so a plain sort (which needs no buffer, unlike a stable one) is stable.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Lower orders come first: canvases with (sorting, enable) orders (0, 3), (0, 1) and (-1,
        // 5) come out as (-1, 5), (0, 1), (0, 3).
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->EnableOrder() < b->EnableOrder();
    });
}

// Fitters run before the canvases so that the rectangles they move can be laid out in the same
// pass.
void UiRegistry::LayoutAll() {
    Engine& engine = Engine::Current();
    if (!safeArea_) safeArea_ = &engine.Service<SafeArea>();
    const Vec2 screen = ScreenSize();
    const Vec4 safe = safeArea_->Rect();
    // A fitter fits itself as it is enabled; after that only the screen and its safe area move it.
    if (screen != fittedScreen_ || safe != fittedSafeArea_) {
        fittedScreen_ = screen;
        fittedSafeArea_ = safe;
        ++safeAreaFits;
        for (SafeAreaFitter* fitter : fitters) fitter->Fit(safe, screen);
    }
    // Nested canvases are skipped because their root's tree walk passes through them.
    for (Canvas* canvas : canvases)
        if (canvas->IsRootCanvas()) canvas->UpdateLayoutIfChanged();
}

}  // namespace engine
