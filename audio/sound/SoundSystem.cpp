/*
 * Starts sounds by two routes and announces each with a SoundPlayedEvent. Play uses the source of
 * the object that makes the sound, while PlayUI uses the shared interface source and may look the
 * sound up first. Both do nothing without a sound or a source, or while the switch is off.
 */
#include "audio/sound/SoundSystem.h"

#include <algorithm>
#include <cctype>

#include "audio/sound/SoundPlayedEvent.h"
#include "engine/audio/AudioSource.h"
#include "framework/events/EventManager.h"
#include "framework/events/SettingsEvents.h"

namespace TolvarGames::AudioSystems::Sounds {

void SoundSystem::Initialize() {
    BaseSystem::Initialize();
    // Constructing it with the group creates the source object at once, so the mixer group must be
    // set before this runs.
    uiStaticAudioSource = StaticAudioSource<Sound>(soundMixerGroup);
}

void SoundSystem::Play(ISoundable* soundable, const Sound* sound) {
    if (!soundable || !sound || !isSoundEnabled) return;
    engine::AudioSource* source = soundable->AudioSource();
    if (!source) return;
    // Starting the source uses the volume already set on it; the one-shot passes the sound's own.
    if (!source->IsPlaying() && source->clip == sound->Clip())
        source->Play();
    else
        source->PlayOneShot(sound->Clip(), sound->Volume());
    Events::EventManager::Send(SoundPlayedEvent::Create(sound, source->pitch));
}

void SoundSystem::PlayUI(const ISoundData* soundData, std::string_view name, SoundType musicType) {
    if (!soundData) soundData = GetSoundData(name, musicType);
    if (!soundData || !isSoundEnabled || !uiStaticAudioSource.AudioSource()) return;
    uiStaticAudioSource.Play(*soundData, true);
    Events::EventManager::Send(SoundPlayedEvent::Create(soundData, 1));
}

Sound* SoundSystem::GetSoundData(std::string_view name, SoundType musicType) const {
    // An empty name counts as blank too, since all_of is true for an empty range.
    const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
    for (const auto& sound : uiSounds) {
        if (!sound) continue;
        if (blank ? sound->TypeEnum() == musicType : sound->Name() == name) return sound.get();
    }
    return nullptr;
}

bool SoundSystem::ChangeSoundStatus() {
    isSoundEnabled = !isSoundEnabled;
    Events::EventManager::Send(Events::SoundStatusChangedEvent::Create(isSoundEnabled));
    return isSoundEnabled;
}

}  // namespace TolvarGames::AudioSystems::Sounds
