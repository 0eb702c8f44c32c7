#pragma once
// Keeps every request it is given, in order, so tests can assert on what the game played.
#include <vector>

#include "engine/haptics/HapticsBackend.h"

namespace engine {

class RecordingHapticsBackend final : public HapticsBackend {
public:
    void Play(const HapticRequest& request) override { requests.push_back(request); }
    std::vector<HapticRequest> requests;
};

}  // namespace engine
