/*
 * Turns the safe area, given in pixels, into anchors that are fractions of the screen, so the
 * rectangle needs no size or offset of its own. While enabled, the component stays listed in the
 * UiRegistry's fitters; Refresh reads the current values and Fit applies them.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

void SafeAreaFitter::Refresh() {
    Engine& engine = Engine::Current();
    Fit(engine.Service<SafeArea>().Rect(), Vec2(static_cast<float>(engine.GetApplication().ScreenWidth()),
                                                static_cast<float>(engine.GetApplication().ScreenHeight())));
}

void SafeAreaFitter::Fit(const Vec4& safe, const Vec2& screen) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect || screen.x <= 0 || screen.y <= 0) return;
    // On a 1000 x 2000 screen, a safe area of (0, 100, 1000, 1800) gives anchors (0, 0.05) and (1,
    // 0.95).
    const Vec2 min = Vec2(safe.x, safe.y) / screen;
    const Vec2 max = Vec2(safe.x + safe.z, safe.y + safe.w) / screen;
    if (rect->AnchorMin() != min) rect->SetAnchorMin(min);
    if (rect->AnchorMax() != max) rect->SetAnchorMax(max);
    if (rect->SizeDelta() != Vec2(0, 0)) rect->SetSizeDelta(Vec2(0, 0));
    // The anchor setters carry the old anchored position over, so it has to be zeroed as well.
    if (rect->AnchoredPosition() != Vec2(0, 0)) rect->SetAnchoredPosition(Vec2(0, 0));
}

void SafeAreaFitter::OnEnable() {
    auto& registry = Engine::Current().Service<UiRegistry>();
    RenderRegistry::Add(registry.fitters, this);
    registry.RefitSafeAreaNextLayout();  // also should its RectTransform come after it
    Refresh();
}

void SafeAreaFitter::OnDisable() {
    if (auto* registry = Engine::Current().FindService<UiRegistry>())
        RenderRegistry::Remove(registry->fitters, this);
}

}  // namespace engine
