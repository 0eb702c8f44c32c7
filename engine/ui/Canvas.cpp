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
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

namespace {
uint64_t nextEnableOrder = 1;

Vec2 ScreenSize() {
    const Application& app = Engine::Current().GetApplication();
    return Vec2(static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight()));
}

// Sets only what changed, so that a still canvas does not mark its whole tree dirty every frame.
void Place(RectTransform& rect, Transform& t, const Vec2& size, const Vec3& position, const Quat& rotation,
           float scale) {
    if (rect.Pivot() != Vec2(0.5f, 0.5f)) rect.SetPivot(Vec2(0.5f, 0.5f));
    if (rect.SizeDelta() != size) rect.SetSizeDelta(size);
    if (t.Position() != position || t.Rotation() != rotation) t.SetPositionAndRotation(position, rotation);
    if (t.LocalScale() != Vec3(scale)) t.SetLocalScale(Vec3(scale));
}

// The object's RectTransform, told by its registered type (`rectType`) without a cast per component.
RectTransform* RectOf(const SceneObject& object, const TypeInfo* rectType) {
    if (!rectType) return object.GetComponent<RectTransform>();
    for (size_t i = 1; i < object.ComponentCount(); ++i)
        if (object.GetComponentAt(i)->Type() == rectType) return static_cast<RectTransform*>(object.GetComponentAt(i));
    return nullptr;
}

void LayoutTree(SceneObject& object, const TypeInfo* rectType) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* rect = RectOf(object, rectType)) rect->ApplyLayout();
    for (size_t i = 0; i < object.ChildCount(); ++i) LayoutTree(*object.GetChild(i), rectType);
}
}  // namespace

float CanvasScaler::ScaleFactor(const Vec2& screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    return std::exp2(w + (h - w) * std::clamp(match, 0.0f, 1.0f));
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

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (SceneObject* o = GetSceneObject()->Parent(); o; o = o->Parent())
        if (auto* canvas = o->GetComponent<Canvas>()) root = canvas;
    return root;
}

float Canvas::ScaleFactor() const {
    if (renderMode_ == CanvasRenderMode::WorldSpace) return 1;
    auto* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->IsActiveAndEnabled() ? scaler->ScaleFactor(ScreenSize()) : 1.0f;
}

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
    return glm::orthoLH_NO(0.0f, screen.x, 0.0f, screen.y, -10000.0f, 10000.0f);
}

void Canvas::PlaceRoot(RectTransform& rect) {
    rect.SetDrivenByCanvas(true);
    Transform& t = *GetTransform();
    Camera* camera = EventCamera();
    if (renderMode_ == CanvasRenderMode::WorldSpace) return;
    const float scale = ScaleFactor();
    if (camera && renderMode_ == CanvasRenderMode::ScreenSpaceCamera) {
        // The canvas fills the camera's view at the plane distance.
        const Vec4 pixels = camera->PixelRect();
        const float distance = planeDistance_;
        const float worldPerPixel = pixels.w > 0 ? camera->FrustumHeightAt(distance) / pixels.w : 1.0f;
        const Transform& ct = *camera->GetTransform();
        Place(rect, t, Vec2(pixels.z, pixels.w) / scale, ct.Position() + ct.Forward() * distance,
              ct.Rotation(), worldPerPixel * scale);
        return;
    }
    const Vec2 screen = ScreenSize();
    Place(rect, t, screen / scale, Vec3(screen * 0.5f, 0), Quat(1, 0, 0, 0), scale);
}

void Canvas::UpdateLayout() {
    layoutDirty_ = true;
    UpdateLayoutIfChanged();
}

void Canvas::UpdateLayoutIfChanged() {
    if (!IsActiveAndEnabled()) return;
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    if (IsRootCanvas()) PlaceRoot(*rect);
    if (!layoutDirty_) return;
    layoutDirty_ = false;
    ++Engine::Current().Service<UiRegistry>().treeLayouts;
    LayoutTree(*GetSceneObject(), TypeRegistry::Find<RectTransform>());
}

void Canvas::OnCreate() {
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
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->EnableOrder() < b->EnableOrder();
    });
}

void UiRegistry::LayoutAll() {
    for (SafeAreaFitter* fitter : fitters) fitter->Refresh();
    for (Canvas* canvas : canvases)
        if (canvas->IsRootCanvas()) canvas->UpdateLayoutIfChanged();
}

}  // namespace engine
