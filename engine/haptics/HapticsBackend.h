#pragma once
// Plays haptic requests on some device. Haptics sends every request to its one backend.
#include "engine/haptics/HapticPattern.h"

namespace engine {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(const HapticRequest& request) = 0;
};

// Plays nothing: the backend when no device can vibrate.
class QuietHapticsBackend final : public HapticsBackend {
public:
    void Play(const HapticRequest&) override {}
};

}  // namespace engine
