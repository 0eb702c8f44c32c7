#pragma once
#include <memory>

#include "audio/IListenable.h"

namespace TolvarGames::AudioSystems {

namespace Musics {
class Music;
}

// Something that plays a music piece through its own audio source; offered to gameplay code.
class IMusicable : public IListenable {
public:
    virtual const std::shared_ptr<Musics::Music>& Music() const = 0;
};

}  // namespace TolvarGames::AudioSystems
