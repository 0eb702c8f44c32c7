#pragma once
// The engine's haptics: `Engine::Service<Haptics>()`. Requests go to one pluggable backend; it is
// quiet until the host (or a test) sets another.
#include <memory>

#include "engine/core/EngineService.h"
#include "engine/haptics/HapticsBackend.h"

namespace engine {

class Haptics final : public EngineService {
public:
    Haptics() : backend_(std::make_unique<QuietHapticsBackend>()) {}

    void Play(HapticPattern pattern, bool fallbackToVibrate = false) {
        backend_->Play({pattern, fallbackToVibrate});
    }
    void Vibrate() { Play(HapticPattern::Vibrate); }

    // Returns the backend now in use; ResetBackend puts the quiet one back.
    template <class B>
    B& SetBackend(std::unique_ptr<B> backend) {
        B& ref = *backend;
        backend_ = std::move(backend);
        return ref;
    }
    void ResetBackend() { backend_ = std::make_unique<QuietHapticsBackend>(); }
    HapticsBackend& Backend() const { return *backend_; }

private:
    std::unique_ptr<HapticsBackend> backend_;
};

}  // namespace engine
