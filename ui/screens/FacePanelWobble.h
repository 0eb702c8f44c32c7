#pragma once
// The wobble the won and failed screens play on their face panel as they appear: six turns about
// the screen's depth axis to absolute angles, one after another, settling back upright (1.1 s).
#include "engine/core/Transform.h"

namespace TolvarGames::Windows {

class FacePanelWobble {
public:
    struct Step {
        float angle;     // degrees about the depth axis
        float duration;  // seconds
    };
    static constexpr Step kSteps[] = {{-40, 0.4f}, {20, 0.3f}, {-10, 0.2f}, {5, 0.1f}, {-2, 0.05f}, {0, 0.05f}};

    // Starts the wobble on `panel` (a running one stops first) and returns at once.
    static void Play(engine::Transform& panel);
};

}  // namespace TolvarGames::Windows
