#pragma once
// Something that plays through an audio source of its own.
namespace engine {
class AudioSource;
}

namespace TolvarGames::AudioSystems {

class IListenable {
public:
    virtual ~IListenable() = default;
    // Null when it has none (yet).
    virtual engine::AudioSource* AudioSource() = 0;
};

}  // namespace TolvarGames::AudioSystems
