#pragma once
// Sent by the SoundSystem each time it starts a sound (never while the sound switch is off): which
// sound, and the pitch it plays at (interface sounds always play at 1).
#include "audio/ISoundData.h"
#include "framework/events/CustomEvent.h"

namespace TolvarGames::AudioSystems::Sounds {

class SoundPlayedEvent final : public Events::CustomEvent {
public:
    static SoundPlayedEvent Create(const ISoundData* sound, float pitch) {
        SoundPlayedEvent event;
        event.sound_ = sound;
        event.pitch_ = pitch;
        return event;
    }

    const ISoundData* Sound() const { return sound_; }
    float Pitch() const { return pitch_; }

private:
    SoundPlayedEvent() = default;
    const ISoundData* sound_ = nullptr;
    float pitch_ = 1;
};

}  // namespace TolvarGames::AudioSystems::Sounds
