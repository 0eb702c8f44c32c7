#pragma once
#include <memory>

#include "engine/audio/AudioMixerGroup.h"

namespace TolvarGames::AudioSystems {

// A system that routes what it plays to one mixer group.
class IAudioSystem {
public:
    virtual ~IAudioSystem() = default;
    virtual const std::shared_ptr<engine::AudioMixerGroup>& AudioMixerGroup() const = 0;
};

}  // namespace TolvarGames::AudioSystems
