#pragma once
#include <memory>
#include <vector>

#include "audio/IListenable.h"

namespace TolvarGames::AudioSystems {

namespace Sounds {
class Sound;
}

// Something that makes sounds of its own, through its own audio source.
class ISoundable : public IListenable {
public:
    virtual const std::vector<std::shared_ptr<AudioSystems::Sounds::Sound>>& Sounds() const = 0;
};

}  // namespace TolvarGames::AudioSystems
