/*
 * Two lookups by haptic pattern: its name as text, and the Rumble that RumbleHapticsBackend uses
 * for it. Both switches list every pattern and have no default, so a new pattern needs a case in
 * each.
 */
#include "engine/haptics/HapticPattern.h"

#include "engine/haptics/RumbleHapticsBackend.h"

namespace engine {

// Returns string literals, which stay valid for the whole run and must not be freed.
const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return "Selection";
        case HapticPattern::Success:
            return "Success";
        case HapticPattern::Warning:
            return "Warning";
        case HapticPattern::Failure:
            return "Failure";
        case HapticPattern::LightImpact:
            return "LightImpact";
        case HapticPattern::MediumImpact:
            return "MediumImpact";
        case HapticPattern::HeavyImpact:
            return "HeavyImpact";
        case HapticPattern::Vibrate:
            return "Vibrate";
    }
    return "Unknown";
}

// Both numbers are lowest for Selection (0.15, 0.02) and highest for Vibrate (1.0, 0.4).
Rumble RumbleHapticsBackend::For(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection:
            return {0.15f, 0.02f};
        case HapticPattern::Success:
            return {0.5f, 0.15f};
        case HapticPattern::Warning:
            return {0.6f, 0.2f};
        case HapticPattern::Failure:
            return {0.8f, 0.3f};
        case HapticPattern::LightImpact:
            return {0.25f, 0.04f};
        case HapticPattern::MediumImpact:
            return {0.5f, 0.06f};
        case HapticPattern::HeavyImpact:
            return {0.9f, 0.1f};
        case HapticPattern::Vibrate:
            return {1.0f, 0.4f};
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return {0, 0};
}

}  // namespace engine
