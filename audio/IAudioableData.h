#pragma once
#include "audio/ThreeDSoundSettings.h"

namespace TolvarGames::AudioSystems {

// The settings a sound-making object gives its audio source.
class IAudioableData {
public:
    virtual ~IAudioableData() = default;
    virtual int Priority() const = 0;
    virtual float Volume() const = 0;
    virtual float Pitch() const = 0;
    virtual float StereoPan() const = 0;
    virtual float SpatialBlend() const = 0;
    virtual float ReverbZoneMix() const = 0;
    virtual const AudioSystems::ThreeDSoundSettings& ThreeDSoundSettings() const = 0;
};

}  // namespace TolvarGames::AudioSystems
