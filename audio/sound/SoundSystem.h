#pragma once
// Plays the game's sound effects: interface sounds through one persistent source at the main camera
// (PlayUI), and an object's own sounds through that object's source (Play). Every sound is routed to
// the sound mixer group. The player's switch is saved under "Tolvar.Sound.IsSoundEnabled"; while it is
// off nothing new is played (what already sounds plays out); changing it sends SoundStatusChangedEvent.
#include <memory>
#include <string_view>
#include <vector>

#include "audio/IAudioSystem.h"
#include "audio/IListenable.h"
#include "audio/ISoundData.h"
#include "audio/ISoundable.h"
#include "audio/StaticAudioSource.h"
#include "audio/sound/Sound.h"
#include "engine/content/Fields.h"
#include "framework/BaseSystem.h"
#include "framework/save/SavedAsAttribute.h"

namespace TolvarGames::AudioSystems::Sounds {

class SoundSystem final : public Core::BaseSystem<SoundSystem>, public IListenable, public IAudioSystem {
public:
    void Initialize() override;
    void OnUpdate() override { uiStaticAudioSource.Follow(); }

    engine::AudioSource* AudioSource() override { return uiStaticAudioSource.AudioSource(); }
    const std::shared_ptr<engine::AudioMixerGroup>& AudioMixerGroup() const override { return soundMixerGroup; }
    bool IsSoundEnabled() const { return isSoundEnabled; }

    // Through the soundable's own source: the source itself when it holds this clip and is not
    // playing, else a one-shot over whatever it plays.
    void Play(ISoundable* soundable, const Sound* sound);
    // An interface sound, once, at its volume (not its pitch); looked up by name or kind when
    // `soundData` is null.
    void PlayUI(const ISoundData* soundData, std::string_view name, SoundType musicType);
    // With a blank name, the first sound of that kind; else the first of exactly that name.
    Sound* GetSoundData(std::string_view name, SoundType musicType) const;
    // Flips the switch, announces it, returns the new value.
    bool ChangeSoundStatus();

    static void DeclareFields(engine::FieldSet<SoundSystem>& fields) {
        fields.Optional("soundMixerGroup", &SoundSystem::soundMixerGroup).Optional("uiSounds", &SoundSystem::uiSounds);
    }
    static void DeclareSaved(Save::SavedFields<SoundSystem>& saved) {
        saved.Add(Save::SavedAsAttribute("Tolvar.Sound.IsSoundEnabled"), &SoundSystem::isSoundEnabled);
    }

    std::shared_ptr<engine::AudioMixerGroup> soundMixerGroup;
    std::vector<std::shared_ptr<Sound>> uiSounds;
    StaticAudioSource<Sound> uiStaticAudioSource;
    bool isSoundEnabled = true;
};

}  // namespace TolvarGames::AudioSystems::Sounds
