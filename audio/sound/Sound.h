/*
 * Holds one authored sound as public fields and exposes the same fields read-only through
 * ISoundData, so that playing code can work from the interface instead of the asset class.
 */
#pragma once
// A sound effect: its kind, a name to find it by, the clip and how loud and high it plays.
#include <memory>
#include <string>

#include "audio/ISoundData.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace TolvarGames::AudioSystems::Sounds {

class Sound : public engine::DataAsset, public ISoundData {
public:
    SoundType type = SoundType::None;
    // SoundSystem::GetSoundData compares this exactly, case included, when the name it is given is
    // not blank.
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 0.75f;
    float pitch = 1;

    int Type() const override { return static_cast<int>(type); }
    SoundType TypeEnum() const override { return type; }
    const std::string& Name() const override { return name; }
    const std::shared_ptr<engine::AudioClip>& Clip() const override { return clip; }
    float Volume() const override { return volume; }
    float Pitch() const override { return pitch; }

    // Each field is declared optional; the initialisers above supply the starting values, such as
    // volume 0.75 and pitch 1.
    static void DeclareFields(engine::FieldSet<Sound>& fields) {
        fields.Optional("type", &Sound::type)
            .Optional("name", &Sound::name)
            .Optional("clip", &Sound::clip)
            .Optional("volume", &Sound::volume)
            .Optional("pitch", &Sound::pitch);
    }
};

}  // namespace TolvarGames::AudioSystems::Sounds
