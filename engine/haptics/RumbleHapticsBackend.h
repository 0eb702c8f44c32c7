#pragma once
// Plays patterns as game-controller rumble: each pattern is one rumble of a strength (0..1) and a
// duration. The host supplies the rumble call (false when no controller took it); every pattern
// has a rumble, so a request never needs its fall-back here.
#include <functional>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

struct Rumble {
    float strength;
    float seconds;
};

class RumbleHapticsBackend final : public HapticsBackend {
public:
    using RumbleCall = std::function<bool(const Rumble& rumble)>;
    explicit RumbleHapticsBackend(RumbleCall rumble) : rumble_(std::move(rumble)) {}

    // The rumble that stands for a pattern: impacts by weight, notifications as short buzzes.
    static Rumble For(HapticPattern pattern);

    void Play(const HapticRequest& request) override {
        if (rumble_) rumble_(For(request.pattern));
    }

private:
    RumbleCall rumble_;
};

}  // namespace engine
