#pragma once
// Plays the music through one persistent source at the main camera, routed to the music mixer group.
// Asking for the piece that is playing leaves it playing; another piece switches at once. A piece
// whose `loop` is set starts over when it ends. The player's switch is saved under
// "Tolvar.Music.IsMusicEnabled"; turning it off pauses the music, turning it on resumes the paused
// piece (a piece never played is not started); changing it sends MusicStatusChangedEvent.
#include <memory>
#include <string_view>
#include <vector>

#include "audio/IAudioSystem.h"
#include "audio/StaticAudioSource.h"
#include "audio/music/Music.h"
#include "engine/content/Fields.h"
#include "framework/BaseSystem.h"
#include "framework/save/SavedAsAttribute.h"

namespace TolvarGames::AudioSystems::Musics {

class MusicSystem final : public Core::BaseSystem<MusicSystem>, public IAudioSystem {
public:
    void Initialize() override;
    void OnUpdate() override { staticAudioSource.Follow(); }

    engine::AudioSource* AudioSource() const { return staticAudioSource.AudioSource(); }
    const std::shared_ptr<engine::AudioMixerGroup>& AudioMixerGroup() const override { return musicMixerGroup; }
    bool IsMusicEnabled() const { return isMusicEnabled; }

    // With a blank name, the first piece of that kind; else the first of exactly that name.
    Music* GetMusicData(std::string_view name, MusicType musicType) const;
    void Play(std::string_view name, MusicType musicType);
    void Pause();
    // Resumes the paused piece when it is the one asked for and music is on.
    void UnPause(std::string_view name, MusicType musicType);
    void Stop();
    // Flips the switch, announces it, then pauses or resumes; returns the new value.
    bool ChangeMusicStatus();

    static void DeclareFields(engine::FieldSet<MusicSystem>& fields) {
        fields.Optional("musicMixerGroup", &MusicSystem::musicMixerGroup).Optional("musicList", &MusicSystem::musicList);
    }
    static void DeclareSaved(Save::SavedFields<MusicSystem>& saved) {
        saved.Add(Save::SavedAsAttribute("Tolvar.Music.IsMusicEnabled"), &MusicSystem::isMusicEnabled);
    }

    std::shared_ptr<engine::AudioMixerGroup> musicMixerGroup;
    std::vector<std::shared_ptr<Music>> musicList;
    StaticAudioSource<Music> staticAudioSource;
    bool isMusicEnabled = true;
};

}  // namespace TolvarGames::AudioSystems::Musics
