#pragma once
// A music piece: its kind, a name to find it by, the clip, how loud and high it plays, and whether
// it starts over when it ends.
#include <memory>
#include <string>

#include "audio/IMusicData.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace TolvarGames::AudioSystems::Musics {

class Music : public engine::DataAsset, public IMusicData {
public:
    MusicType type = MusicType::None;
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 0.75f;
    float pitch = 1;
    bool loop = false;

    int Type() const override { return static_cast<int>(type); }
    MusicType TypeEnum() const override { return type; }
    const std::string& Name() const override { return name; }
    const std::shared_ptr<engine::AudioClip>& Clip() const override { return clip; }
    float Volume() const override { return volume; }
    float Pitch() const override { return pitch; }
    bool Loop() const override { return loop; }

    static void DeclareFields(engine::FieldSet<Music>& fields) {
        fields.Optional("type", &Music::type)
            .Optional("name", &Music::name)
            .Optional("clip", &Music::clip)
            .Optional("volume", &Music::volume)
            .Optional("pitch", &Music::pitch)
            .Optional("loop", &Music::loop);
    }
};

}  // namespace TolvarGames::AudioSystems::Musics
