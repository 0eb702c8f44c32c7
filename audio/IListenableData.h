#pragma once
// Something that can be heard: a clip with its volume and pitch, found by name or by kind.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace TolvarGames::AudioSystems {

class IListenableData {
public:
    virtual ~IListenableData() = default;
    // The kind as a number.
    virtual int Type() const = 0;
    virtual const std::string& Name() const = 0;
    virtual const std::shared_ptr<engine::AudioClip>& Clip() const = 0;
    virtual float Volume() const = 0;
    virtual float Pitch() const = 0;
};

}  // namespace TolvarGames::AudioSystems
