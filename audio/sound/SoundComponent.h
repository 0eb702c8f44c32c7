#pragma once
// Gives an object sounds of its own, played through the audio source on the same object (added when
// there is none) with the settings of its AudioableData: 3D by default, so they fade with distance
// from the camera. Play(kind) plays the first of its sounds of that kind through the SoundSystem.
#include <memory>
#include <vector>

#include "audio/AudioableData.h"
#include "audio/ISoundable.h"
#include "audio/sound/Sound.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace TolvarGames::AudioSystems::Sounds {

class SoundComponent : public engine::Component, public ISoundable {
public:
    void OnCreate() override;

    void Play(SoundType soundType);

    const std::vector<std::shared_ptr<Sound>>& Sounds() const override { return sounds; }
    engine::AudioSource* AudioSource() override { return audioSource.Get(); }

    static void DeclareFields(engine::FieldSet<SoundComponent>& fields) {
        fields.Optional("audioableData", &SoundComponent::audioableData).Optional("sounds", &SoundComponent::sounds);
    }

    std::shared_ptr<AudioableData> audioableData;
    // Without sounds the component removes itself when created.
    std::vector<std::shared_ptr<Sound>> sounds;
    engine::Ref<engine::AudioSource> audioSource;
};

}  // namespace TolvarGames::AudioSystems::Sounds
