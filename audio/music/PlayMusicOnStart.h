#pragma once
// An authored binding: on its first frame it asks the MusicSystem for a piece by name or kind.
// Placed in the initial scene, it starts the game's music; nothing in the game's code does.
#include <string>

#include "audio/MusicType.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace TolvarGames::AudioSystems::Musics {

class PlayMusicOnStart : public engine::Component {
public:
    void OnFirstFrame() override;

    static void DeclareFields(engine::FieldSet<PlayMusicOnStart>& fields) {
        fields.Optional("musicName", &PlayMusicOnStart::musicName).Optional("musicType", &PlayMusicOnStart::musicType);
    }

    std::string musicName;
    MusicType musicType = MusicType::None;
};

}  // namespace TolvarGames::AudioSystems::Musics
