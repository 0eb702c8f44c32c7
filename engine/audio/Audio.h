#pragma once
// The engine's audio: the device (none, the default output, or a loopback device that renders the
// mix into memory on request), the enabled sources and listeners, and the voices they sound through.
//
// Each frame, in the Render phase (after every late update has moved the cameras), Update advances
// every playing clip by the frame's real time, places it relative to the listener and hands out the
// voices by priority. Nothing here depends on the device: without one the same clips play, end,
// loop and give way on the same frames, only nobody hears them. The headless host opens no device;
// the desktop host opens the default output; tests and --audio-capture open a loopback device.
//
// OpenAL Soft mixes, loaded when the first device opens (engine/audio/OpenAlLibrary); distance attenuation, the 2D/3D blend, spread and Doppler are worked out here
// (OpenAL's own distance model is off), because OpenAL has no custom curves and no spatial blend.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/EngineService.h"
#include "engine/core/Types.h"

namespace engine {

class Engine;
class AudioListener;

class Audio : public EngineService {
public:
    static constexpr int kDefaultVoices = 32;
    static constexpr float kSpeedOfSound = 343.3f;  // metres per second, one unit being a metre

    explicit Audio(Engine& engine);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The system's default output; false with the reason in `error` (the game then runs silent).
    // Does nothing when a device is open already.
    bool OpenDevice(std::string* error);
    // A loopback device mixing stereo float samples at `sampleRate`, rendered by Render().
    bool OpenLoopback(int sampleRate, std::string* error);
    void CloseDevice();
    // The OpenAL library the next device is opened with, loaded then (the browser's is built in).
    // A run that opens no device never loads it. Tests name a missing one.
    void SetOpenAlFile(std::string file) { openAlFile_ = std::move(file); }
    bool HasDevice() const;
    bool IsLoopback() const;
    // 0 without a device.
    int SampleRate() const;

    // The next `frames` sample frames of the mix, interleaved left and right, from the loopback
    // device; silence from any other.
    void Render(float* out, int frames);

    // At most this many clips sound at once (never more than the device offers).
    int VoiceLimit() const { return voiceLimit_; }
    void SetVoiceLimit(int voices);
    int VoicesInUse() const;

    // Advances every clip by `seconds` of real time and hands out the voices. The frame calls it.
    void Update(double seconds);
    // While paused (the application in the background) no clip moves on and the voices are held.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    size_t SourceCount() const { return sources_.size(); }

private:
    friend class AudioSource;
    friend class AudioListener;
    struct Device;
    struct Candidate;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    // Silences a clip and returns its voice.
    void ReleaseVoice(unsigned& voice);
    void ResetVoices();
    unsigned TakeVoice();
    // Starts a voice on a playback's clip at its time.
    void Bind(const AudioSource& source, AudioSource::Playback& playback);
    // Gain, pitch and direction of a sounding playback; its time kept in step with the voice.
    void Apply(const AudioSource& source, const AudioSource::Playback& playback, float rate);
    // The playback rate of a source: its pitch times the Doppler shift.
    float Rate(const AudioSource& source) const;
    uint64_t NextStart() { return ++starts_; }

    Engine& engine_;
    std::string openAlFile_;
    std::unique_ptr<Device> device_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<Candidate> candidates_;
    std::vector<unsigned> freeVoices_;
    int voiceLimit_ = kDefaultVoices;
    int voiceCount_ = 0;  // the voices there are: the limit, or fewer when the device has fewer
    int hook_ = 0;
    int pauseListener_ = 0;
    double lastRealTime_ = 0;
    bool paused_ = false;
    uint64_t starts_ = 0;
    // The listener as last placed.
    Vec3 listenerPosition_{0, 0, 0};
    Quat listenerRotation_{1, 0, 0, 0};
    Vec3 listenerVelocity_{0, 0, 0};
    bool hasListenerPosition_ = false;
};

}  // namespace engine
