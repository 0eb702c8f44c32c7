#pragma once
// How a sound fades and moves with distance from the listener.
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"

namespace TolvarGames::AudioSystems {

class ThreeDSoundSettings {
public:
    float dopplerLevel = 1;
    float spread = 0;  // degrees
    engine::AudioRolloffMode volumeRolloff = engine::AudioRolloffMode::Custom;
    float distanceMin = 1;
    float distanceMax = 500;
    // Volume over the distance divided by distanceMax: full at the listener, none at distanceMax.
    engine::Curve<float> distanceCurve{"", {{0.0f, 1.0f}, {1.0f, 0.0f}}};

    float DopplerLevel() const { return dopplerLevel; }
    float Spread() const { return spread; }
    engine::AudioRolloffMode VolumeRolloff() const { return volumeRolloff; }
    float DistanceMin() const { return distanceMin; }
    float DistanceMax() const { return distanceMax; }
    const engine::Curve<float>& DistanceCurve() const { return distanceCurve; }

    static void DeclareFields(engine::FieldSet<ThreeDSoundSettings>& fields) {
        fields.Optional("dopplerLevel", &ThreeDSoundSettings::dopplerLevel)
            .Optional("spread", &ThreeDSoundSettings::spread)
            .Optional("volumeRolloff", &ThreeDSoundSettings::volumeRolloff)
            .Optional("distanceMin", &ThreeDSoundSettings::distanceMin)
            .Optional("distanceMax", &ThreeDSoundSettings::distanceMax)
            .Optional("distanceCurve", &ThreeDSoundSettings::distanceCurve);
    }
};

}  // namespace TolvarGames::AudioSystems
