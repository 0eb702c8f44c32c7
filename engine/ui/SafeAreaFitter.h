#pragma once
// Stretches its RectTransform over the screen's safe area (under a screen-space canvas), so that
// what it holds stays clear of notches and system bars.
#include "engine/core/Component.h"

namespace engine {

class SafeAreaFitter : public Component {
public:
    // Sets the anchors from the current safe area.
    void Refresh();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
