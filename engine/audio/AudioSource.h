#pragma once
// A component that plays clips at its scene object's place. It plays one clip of its own (Play,
// Pause, UnPause, Stop; IsPlaying reads that clip alone) and any number of one-shots on top
// (PlayOneShot), which share its settings and end by themselves. The source keeps its own playing
// time, advanced by real time times its pitch each frame, so everything behaves the same with or
// without an audio device; a device only lends it a voice to be heard through.
//
// What reaches the listener: volume x the mixer group chain x the distance attenuation, faded from
// none (spatialBlend 0, panned by panStereo) to all of it (spatialBlend 1, placed by its position
// relative to the listener). Attenuation by distance d, held within [minDistance, maxDistance]:
// Logarithmic minDistance / d, Linear falling from 1 at minDistance to 0 at maxDistance; Custom is
// the curve over d / maxDistance (1 without keys). Spread (degrees, 0..360) draws the direction toward the middle.
// Doppler shifts the pitch by the approach speed, scaled by dopplerLevel and spatialBlend.
//
// When more clips play than the device has voices, those of the lowest priority (the highest number,
// 0..256) go silent until a voice is free again; they keep their time meanwhile.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace engine {

class Audio;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

template <>
struct EnumNames<AudioRolloffMode> {
    static constexpr std::array values{std::pair{AudioRolloffMode::Logarithmic, std::string_view("Logarithmic")},
                                       std::pair{AudioRolloffMode::Linear, std::string_view("Linear")},
                                       std::pair{AudioRolloffMode::Custom, std::string_view("Custom")}};
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;  // play the clip as soon as the source is enabled
    int priority = 128;
    float panStereo = 0;
    float spatialBlend = 0;
    float reverbZoneMix = 1;  // kept for content; the engine has no reverb zones
    float dopplerLevel = 1;
    float spread = 0;
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    Curve<float> customRolloffCurve;  // volume over distance / maxDistance

    // Starts the clip from its beginning (again, if it was playing).
    void Play();
    // Plays `oneShotClip` once over whatever the source plays, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1);
    // Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    // Ends the clip and every one-shot.
    void Stop();

    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    // Seconds into the clip.
    double Time() const { return main_.time; }
    void SetTime(double seconds);
    // Whether the clip holds a device voice now (without a device: would hold one).
    bool HasVoice() const { return main_.voice != 0; }
    int OneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // The distance attenuation at `distance` from the listener, 0..1.
    float Attenuation(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<AudioSource>& fields) {
        fields.Optional("clip", &AudioSource::clip)
            .Optional("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
            .Optional("volume", &AudioSource::volume)
            .Optional("pitch", &AudioSource::pitch)
            .Optional("loop", &AudioSource::loop)
            .Optional("playOnAwake", &AudioSource::playOnAwake)
            .Optional("priority", &AudioSource::priority)
            .Optional("panStereo", &AudioSource::panStereo)
            .Optional("spatialBlend", &AudioSource::spatialBlend)
            .Optional("reverbZoneMix", &AudioSource::reverbZoneMix)
            .Optional("dopplerLevel", &AudioSource::dopplerLevel)
            .Optional("spread", &AudioSource::spread)
            .Optional("minDistance", &AudioSource::minDistance)
            .Optional("maxDistance", &AudioSource::maxDistance)
            .Optional("rolloffMode", &AudioSource::rolloffMode)
            .Optional("customRolloffCurve", &AudioSource::customRolloffCurve);
    }

private:
    friend class Audio;
    enum class State { Stopped, Playing, Paused };
    // One clip being played: the source's own or a one-shot.
    static constexpr size_t kReservedOneShots = 4;
    struct Playback {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        double time = 0;
        unsigned voice = 0;     // the device voice it sounds through, 0 for none
        uint64_t started = 0;   // start order, so that equal priorities keep the older sound
        bool loops = false;
    };

    State state_ = State::Stopped;
    Playback main_;
    std::vector<Playback> oneShots_;
    bool oneShotsPaused_ = false;
    Audio* audio_ = nullptr;  // the service, while the source is enabled
    int audioIndex_ = -1;
    Vec3 lastPosition_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    bool hasLastPosition_ = false;
};

}  // namespace engine
