/*
 * Adds a loop flag and the kind as a MusicType to the listenable data.
 */
#pragma once
#include "audio/IListenableData.h"
#include "audio/MusicType.h"

namespace TolvarGames::AudioSystems {

class IMusicData : public IListenableData {
public:
    virtual bool Loop() const = 0;
    virtual MusicType TypeEnum() const = 0;
};

}  // namespace TolvarGames::AudioSystems
