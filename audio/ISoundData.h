/*
 * Adds the kind as a SoundType beside the plain number of IListenableData.
 */
#pragma once
#include "audio/IListenableData.h"
#include "audio/SoundType.h"

namespace TolvarGames::AudioSystems {

class ISoundData : public IListenableData {
public:
    virtual SoundType TypeEnum() const = 0;
};

}  // namespace TolvarGames::AudioSystems
