/*
 * Prepares an audio source for an object's own sounds and later plays one of them by kind.
 * OnCreate finds or adds the source, routes it to the sound mixer group, gives it the first
 * sound's clip and copies the authored settings. Play only picks the sound: SoundSystem checks the
 * player's switch and chooses between a normal start and a one-shot.
 */
#include "audio/sound/SoundComponent.h"

#include "audio/sound/SoundSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/Tolvar.h"

namespace TolvarGames::AudioSystems::Sounds {

void SoundComponent::OnCreate() {
    // Only the first entry is tested, so a null there removes the component even when later
    // entries are valid.
    if (sounds.empty() || !sounds.front()) {
        engine::Log::Info(" Sound Component of gameobject: " + Name() + " does not have sound, destroying component...");
        engine::DestroyImmediate(this);
        return;
    }
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) source = GetSceneObject()->AddComponent<engine::AudioSource>();
    if (auto* soundSystem = Core::Tolvar::GetSystem<SoundSystem>())
        source->outputAudioMixerGroup = soundSystem->AudioMixerGroup();
    source->playOnAwake = false;
    source->clip = sounds.front()->Clip();
    audioSource = source;
    if (!audioableData) return;
    const AudioableData& data = *audioableData;
    source->priority = data.Priority();
    // Volume and pitch come from the component's data, not from the first sound, whose own volume
    // SoundSystem::Play passes to one-shots.
    source->volume = data.Volume();
    source->pitch = data.Pitch();
    source->panStereo = data.StereoPan();
    source->spatialBlend = data.SpatialBlend();
    source->reverbZoneMix = data.ReverbZoneMix();
    const auto& settings = data.ThreeDSoundSettings();
    source->dopplerLevel = settings.DopplerLevel();
    source->spread = settings.Spread();
    source->minDistance = settings.DistanceMin();
    source->maxDistance = settings.DistanceMax();
    source->rolloffMode = settings.VolumeRolloff();
    if (settings.VolumeRolloff() == engine::AudioRolloffMode::Custom) source->customRolloffCurve = settings.DistanceCurve();
}

void SoundComponent::Play(SoundType soundType) {
    for (const auto& sound : sounds) {
        if (sound && sound->TypeEnum() == soundType) {
            if (auto* soundSystem = Core::Tolvar::GetSystem<SoundSystem>()) soundSystem->Play(this, sound.get());
            return;
        }
    }
}

}  // namespace TolvarGames::AudioSystems::Sounds
