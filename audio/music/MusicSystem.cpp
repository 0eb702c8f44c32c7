/*
 * Plays one piece of music at a time through a single persistent source, choosing it from the
 * music list by name or by kind. Play and UnPause both look the piece up with GetMusicData and do
 * nothing while music is switched off. The switch itself pauses the source and later resumes it
 * from the same clip.
 */
#include "audio/music/MusicSystem.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioSource.h"
#include "framework/events/EventManager.h"
#include "framework/events/SettingsEvents.h"

namespace TolvarGames::AudioSystems::Musics {

void MusicSystem::Initialize() {
    BaseSystem::Initialize();
    // Constructing the source creates its object at once, so the mixer group must be set before
    // this.
    staticAudioSource = StaticAudioSource<Music>(musicMixerGroup);
}

Music* MusicSystem::GetMusicData(std::string_view name, MusicType musicType) const {
    // An empty name counts as blank too. With a name given, the kind is ignored; the first match
    // in list order wins.
    const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
    for (const auto& music : musicList) {
        if (!music) continue;
        if (blank ? music->TypeEnum() == musicType : music->Name() == name) return music.get();
    }
    return nullptr;
}

void MusicSystem::Play(std::string_view name, MusicType musicType) {
    Music* music = GetMusicData(name, musicType);
    engine::AudioSource* source = AudioSource();
    if (!music || !isMusicEnabled || !source) return;
    // Asking again for the piece that is playing lets it run on instead of restarting it.
    if (source->clip == music->Clip() && source->IsPlaying()) return;
    // Background music is expected to go on: the piece's loop flag goes onto the source too.
    source->loop = music->Loop();
    staticAudioSource.Play(*music, false);
}

void MusicSystem::Pause() {
    engine::AudioSource* source = AudioSource();
    if (source && source->IsPlaying()) source->Pause();
}

void MusicSystem::UnPause(std::string_view name, MusicType musicType) {
    engine::AudioSource* source = AudioSource();
    if (!source || source->IsPlaying()) return;
    Music* music = GetMusicData(name, musicType);
    // The requested piece must be the one on the source; a different one is not started here.
    if (music && isMusicEnabled && music->Clip() == source->clip) source->UnPause();
}

void MusicSystem::Stop() {
    if (engine::AudioSource* source = AudioSource()) source->Stop();
}

bool MusicSystem::ChangeMusicStatus() {
    // Flipped first, because UnPause below checks the new value.
    isMusicEnabled = !isMusicEnabled;
    Events::EventManager::Send(Events::MusicStatusChangedEvent::Create(isMusicEnabled));
    if (!isMusicEnabled) {
        Pause();
    } else if (engine::AudioSource* source = AudioSource(); source && source->IsPaused()) {
        // Resume the piece the switch paused, whatever its kind.
        for (const auto& music : musicList)
            if (music && music->Clip() == source->clip) {
                UnPause(music->Name(), music->TypeEnum());
                break;
            }
    }
    return isMusicEnabled;
}

}  // namespace TolvarGames::AudioSystems::Musics
