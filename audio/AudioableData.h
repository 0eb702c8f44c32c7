/*
 * Holds plain public values that the field declarations fill from content and that the
 * IAudioableData getters hand out read-only. A new setting therefore needs a member with a
 * default, a getter in both classes and a field entry.
 */
#pragma once
// The settings a SoundComponent gives its audio source, authored as a data asset.
#include "audio/IAudioableData.h"
#include "audio/ThreeDSoundSettings.h"
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace TolvarGames::AudioSystems {

class AudioableData : public engine::DataAsset, public IAudioableData {
public:
    int priority = 128;
    float volume = 1;
    float pitch = 1;
    float stereoPan = 0;
    float spatialBlend = 1;  // 0 = 2D, 1 = 3D
    float reverbZoneMix = 1;
    // The type is qualified because the getter of the same name hides it inside this class.
    AudioSystems::ThreeDSoundSettings threeDSoundSettings;

    int Priority() const override { return priority; }
    float Volume() const override { return volume; }
    float Pitch() const override { return pitch; }
    float StereoPan() const override { return stereoPan; }
    float SpatialBlend() const override { return spatialBlend; }
    float ReverbZoneMix() const override { return reverbZoneMix; }
    const AudioSystems::ThreeDSoundSettings& ThreeDSoundSettings() const override { return threeDSoundSettings; }

    // Each string is the key used in authored assets, so renaming one means changing those assets
    // too. The fields are optional, which makes the initial values above matter.
    static void DeclareFields(engine::FieldSet<AudioableData>& fields) {
        fields.Optional("priority", &AudioableData::priority)
            .Optional("volume", &AudioableData::volume)
            .Optional("pitch", &AudioableData::pitch)
            .Optional("stereoPan", &AudioableData::stereoPan)
            .Optional("spatialBlend", &AudioableData::spatialBlend)
            .Optional("reverbZoneMix", &AudioableData::reverbZoneMix)
            .Optional("threeDSoundSettings", &AudioableData::threeDSoundSettings);
    }
};

}  // namespace TolvarGames::AudioSystems
