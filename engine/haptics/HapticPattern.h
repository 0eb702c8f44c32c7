#pragma once
// The haptic patterns the game plays, plain vibration among them, and a request for one.
#include <string_view>

namespace engine {

enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    Vibrate
};

const char* HapticPatternName(HapticPattern pattern);

struct HapticRequest {
    HapticPattern pattern = HapticPattern::Selection;
    // Where the device cannot play patterns, play a plain vibration instead of nothing.
    bool fallbackToVibrate = false;
    friend bool operator==(const HapticRequest&, const HapticRequest&) = default;
};

}  // namespace engine
