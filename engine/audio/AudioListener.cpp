/*
 * Joins the engine's audio service when enabled and leaves it when disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioListener::OnEnable() {
    Engine::Current().Service<Audio>().Add(*this);
}

void AudioListener::OnDisable() {
    if (audio_) audio_->Remove(*this);
}

}  // namespace engine
