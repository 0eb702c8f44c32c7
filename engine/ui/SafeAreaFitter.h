#pragma once
// Stretches its RectTransform over the screen's safe area (under a screen-space canvas), so that
// what it holds stays clear of notches and system bars. It fits itself as it is enabled and again
// whenever the screen or the safe area changes (UiRegistry::LayoutAll).
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class SafeAreaFitter : public Component {
public:
    // Sets the anchors from the current safe area.
    void Refresh();
    // Sets the anchors from `safe` (x, y, width, height in pixels) of a screen of `screen` pixels.
    void Fit(const Vec4& safe, const Vec2& screen);
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
