/*
 * Plays sources through OpenAL while keeping playback time itself, so a sound without a voice or a
 * device still moves on and ends on time. The Render hook calls Update, which advances the
 * playbacks, ranks them and shares out a limited set of voices; Bind starts a playback on a newly
 * given voice and Apply then refreshes its direction, gain and pitch. A voice is a number from 1,
 * with 0 for none, and maps to an OpenAL source only while a device is open. Opening or closing a
 * device and changing the limit go through ResetVoices, and the next Update binds the running
 * sounds again at their current times.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/audio/AudioListener.h"
#include "engine/audio/OpenAlLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// A voice whose time has drifted this far from its playback's (a loopback nobody rendered, a stall)
// is moved back to it.
constexpr double kResyncSeconds = 0.1;
// Upper bound for SetVoiceLimit, whatever number the caller asks for.
constexpr int kMaxDeviceVoices = 256;
}  // namespace

// Owns the OpenAL device, context, sources and buffers. Its destructor copes with a half-built
// object, so the open functions can simply return on failure.
struct Audio::Device {
    explicit Device(const OpenAlLibrary& library) : al(&library) {}

    const OpenAlLibrary* al;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int sampleRate = 0;
    std::vector<ALuint> voices;  // voice n is voices[n - 1]
    // One buffer per clip that has sounded; the clip is held so that its address stays its own.
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, ALuint>> buffers;

    // Uploads a clip the first time it sounds and reuses that buffer until the device closes. The
    // size is passed in bytes, two per sample, and a clip without exactly two channels is sent as
    // mono.
    ALuint BufferOf(const std::shared_ptr<AudioClip>& clip) {
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) return it->second.second;
        ALuint buffer = 0;
        al->alGenBuffers(1, &buffer);
        const auto& samples = clip->Samples();
        al->alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                         static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->SampleRate());
        buffers.emplace(clip.get(), std::make_pair(clip, buffer));
        return buffer;
    }

    // The order matters: a buffer cannot be deleted while a source uses it, sources and buffers
    // need the context, and a context must not be current when it is destroyed, nor outlive its
    // device.
    ~Device() {
        if (context) {
            if (!voices.empty()) {
                al->alSourceStopv(static_cast<ALsizei>(voices.size()), voices.data());
                al->alDeleteSources(static_cast<ALsizei>(voices.size()), voices.data());
            }
            for (auto& [clip, entry] : buffers) al->alDeleteBuffers(1, &entry.second);
            al->alcMakeContextCurrent(nullptr);
            al->alcDestroyContext(context);
        }
        if (device) al->alcCloseDevice(device);
    }
};

// One playback competing for a voice in the current Update. The pointers lead into the sources, so
// they hold only until a source goes away or its one-shot list changes.
struct Audio::Candidate {
    AudioSource* source;
    AudioSource::Playback* playback;
    int priority;
    uint64_t started;
};

Audio::Audio(Engine& engine) : engine_(engine), openAlFile_(kOpenAlFile) {
    hook_ = engine_.AddFrameHook(FramePhase::Render, [this] {
        // The last time is stored even while paused, so the length of a pause is not played
        // through in one jump afterwards.
        const double now = engine_.GetTime().RealTime();
        Update(now - lastRealTime_);
        lastRealTime_ = now;
    });
    pauseListener_ = engine_.AddPauseListener([this](bool paused) { SetPaused(paused); });
    lastRealTime_ = engine_.GetTime().RealTime();
    sources_.reserve(64);
    candidates_.reserve(128);
    // With no device yet this fills the free list up to the limit, so voices are shared out in the
    // same way without sound.
    ResetVoices();
}

Audio::~Audio() {
    // The hook and the pause listener capture this object, so both must go before it does. Sources
    // and listeners that outlive it lose their back pointer.
    engine_.RemoveFrameHook(hook_);
    engine_.RemoveListener(pauseListener_);
    for (AudioSource* source : sources_) source->audio_ = nullptr;
    for (AudioListener* listener : listeners_) listener->audio_ = nullptr;
}

// ---- the device ----

bool Audio::OpenDevice(std::string* error) {
    // A device that is already open is kept, a loopback one included.
    if (device_) return true;
    const OpenAlLibrary* library = LoadOpenAlLibrary(openAlFile_, error);
    if (!library) return false;
    auto device = std::make_unique<Device>(*library);
    device->device = library->alcOpenDevice(nullptr);
    if (!device->device) {
        if (error) *error = "no audio output device";
        return false;
    }
    device->context = library->alcCreateContext(device->device, nullptr);
    if (!device->context || !library->alcMakeContextCurrent(device->context)) {
        if (error) *error = "cannot create an audio context";
        return false;
    }
    ALCint rate = 0;
    library->alcGetIntegerv(device->device, ALC_FREQUENCY, 1, &rate);
    device->sampleRate = rate;
    device_ = std::move(device);
    // Needs device_ to be set, because this is where the OpenAL sources are made.
    ResetVoices();
    return true;
}

bool Audio::OpenLoopback(int sampleRate, std::string* error) {
    // The old device goes first, so a failure below leaves no device at all, unlike a failed
    // OpenDevice.
    CloseDevice();
#ifndef ALC_SOFT_loopback
    (void)sampleRate;
    if (error) *error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
    return false;
#else
    const OpenAlLibrary* library = LoadOpenAlLibrary(openAlFile_, error);
    if (!library) return false;
    if (!library->alcLoopbackOpenDeviceSOFT || !library->alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return false;
    }
    auto device = std::make_unique<Device>(*library);
    device->loopback = true;
    device->device = library->alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device->device) {
        if (error) *error = "cannot open a loopback device";
        return false;
    }
    if (!library->alcIsRenderFormatSupportedSOFT(device->device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        if (error) *error = "the loopback device cannot mix stereo floats at " + std::to_string(sampleRate) + " Hz";
        return false;
    }
    // Plain stereo panning (no head-related filters), so left and right are what the game placed.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    device->context = library->alcCreateContext(device->device, attributes);
    if (!device->context || !library->alcMakeContextCurrent(device->context)) {
        if (error) *error = "cannot create an audio context on the loopback device";
        return false;
    }
    device->sampleRate = sampleRate;
    device_ = std::move(device);
    ResetVoices();
    return true;
#endif
}

// Playbacks lose their voice numbers but keep their times, so they run on silently and can be
// heard again once a device opens.
void Audio::CloseDevice() {
    if (!device_) return;
    for (AudioSource* source : sources_) {
        source->main_.voice = 0;
        for (auto& shot : source->oneShots_) shot.voice = 0;
    }
    device_.reset();
    ResetVoices();
}

bool Audio::HasDevice() const {
    return device_ != nullptr;
}
bool Audio::IsLoopback() const {
    return device_ && device_->loopback;
}
int Audio::SampleRate() const {
    return device_ ? device_->sampleRate : 0;
}

// Writes interleaved stereo, so out must hold 2 * frames floats. Without a loopback device the
// result is silence.
void Audio::Render(float* out, int frames) {
    if (frames <= 0) return;
    if (!IsLoopback()) {
        std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
        return;
    }
#ifdef ALC_SOFT_loopback
    device_->al->alcRenderSamplesSOFT(device_->device, out, frames);
#endif
}

// ---- voices ----

void Audio::SetVoiceLimit(int voices) {
    // A lower limit does not delete OpenAL sources. Going from 32 to 8 and then to 16 reuses the
    // ones already made.
    voiceLimit_ = std::clamp(voices, 0, kMaxDeviceVoices);
    ResetVoices();
}

// Counts voices handed out without a device too.
int Audio::VoicesInUse() const {
    return voiceCount_ - static_cast<int>(freeVoices_.size());
}

// Every playback gives its voice back; the next Update hands them out again from its time.
void Audio::ResetVoices() {
    for (AudioSource* source : sources_) {
        ReleaseVoice(source->main_.voice);
        for (auto& shot : source->oneShots_) ReleaseVoice(shot.voice);
    }
    int count = voiceLimit_;
    if (device_) {
        if (device_->voices.size() < static_cast<size_t>(count)) {
            // As many as the device lets us make, up to the limit.
            while (device_->voices.size() < static_cast<size_t>(count)) {
                ALuint voice = 0;
                // Clears any older error, so that the check below reports on alGenSources alone.
                device_->al->alGetError();
                device_->al->alGenSources(1, &voice);
                if (device_->al->alGetError() != AL_NO_ERROR) break;
                // Apply works out direction and attenuation itself. Listener-relative positions,
                // no rolloff and no distance model keep OpenAL from applying them a second time.
                device_->al->alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
                device_->al->alSourcef(voice, AL_ROLLOFF_FACTOR, 0);
                device_->voices.push_back(voice);
            }
        }
        count = std::min(count, static_cast<int>(device_->voices.size()));
        device_->al->alDistanceModel(AL_NONE);
    }
    voiceCount_ = count;
    freeVoices_.clear();
    freeVoices_.reserve(static_cast<size_t>(std::max(count, kDefaultVoices)));
    // Filled downwards because TakeVoice takes from the back: with a count of 3 the list is 3, 2,
    // 1 and voice 1 goes out first.
    for (int n = count; n >= 1; --n) freeVoices_.push_back(static_cast<unsigned>(n));
}

unsigned Audio::TakeVoice() {
    if (freeVoices_.empty()) return 0;
    unsigned voice = freeVoices_.back();
    freeVoices_.pop_back();
    return voice;
}

// Sets the caller's number to 0, so releasing the same playback twice does not put its voice on
// the free list twice.
void Audio::ReleaseVoice(unsigned& voice) {
    if (!voice) return;
    // A number handed out before the device opened may have no OpenAL source yet, as when
    // OpenDevice calls ResetVoices with sounds running.
    if (device_ && voice <= device_->voices.size()) {
        ALuint name = device_->voices[voice - 1];
        device_->al->alSourceStop(name);
        device_->al->alSourcei(name, AL_BUFFER, 0);
    }
    freeVoices_.push_back(voice);
    voice = 0;
}

// ---- sources and listeners ----

void Audio::Add(AudioSource& source) {
    source.audio_ = this;
    source.audioIndex_ = static_cast<int>(sources_.size());
    sources_.push_back(&source);
}

// Removes in constant time by moving the last source into the gap: taking A out of A, B, C leaves
// C, B. The moved source must learn its new index, or its own removal would miss it.
void Audio::Remove(AudioSource& source) {
    ReleaseVoice(source.main_.voice);
    for (auto& shot : source.oneShots_) ReleaseVoice(shot.voice);
    const int index = source.audioIndex_;
    if (index >= 0 && index < static_cast<int>(sources_.size()) && sources_[static_cast<size_t>(index)] == &source) {
        sources_[static_cast<size_t>(index)] = sources_.back();
        sources_[static_cast<size_t>(index)]->audioIndex_ = index;
        sources_.pop_back();
    }
    source.audioIndex_ = -1;
    source.audio_ = nullptr;
}

void Audio::Add(AudioListener& listener) {
    listener.audio_ = this;
    listeners_.push_back(&listener);
}

void Audio::Remove(AudioListener& listener) {
    // Keeps the order of the rest, since Update uses the first active listener.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &listener), listeners_.end());
    listener.audio_ = nullptr;
}

void Audio::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!device_) return;
    for (ALuint voice : device_->voices) {
        ALint state = 0;
        // Checking the state keeps finished or unused voices from being started when the pause
        // ends.
        device_->al->alGetSourcei(voice, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) device_->al->alSourcePause(voice);
        if (!paused && state == AL_PAUSED) device_->al->alSourcePlay(voice);
    }
}

// ---- the frame ----

namespace {

// Moves a playback on by `seconds` of clip time; false once a clip that does not loop has ended.
bool Advance(double& time, double seconds, double length, bool loops) {
    time += seconds;
    if (time < length) return true;
    if (!loops || length <= 0) return false;
    time = std::fmod(time, length);
    return true;
}

}  // namespace

// The playback rate from pitch and Doppler shift, used both to advance clip time and as the
// voice's pitch, so the two stay in step. It reads the positions and velocities that Update has
// just stored.
float Audio::Rate(const AudioSource& source) const {
    const float pitch = std::clamp(source.pitch, 0.001f, 16.0f);
    // Scaled by the spatial blend, so a purely flat sound has no Doppler shift.
    const float doppler = source.dopplerLevel * std::clamp(source.spatialBlend, 0.0f, 1.0f);
    if (doppler <= 0) return pitch;
    const Vec3 toListener = listenerPosition_ - source.lastPosition_;
    const float distance = glm::length(toListener);
    if (distance < 1e-4f) return pitch;
    const Vec3 direction = toListener / distance;
    // The listener's speed away from the source and the source's speed toward the listener, each
    // kept below the speed of sound.
    const float limit = 0.99f * kSpeedOfSound / doppler;
    // The limit keeps both terms of the fraction above zero. With a Doppler level of 1, a source
    // approaching a still listener at half the speed of sound gives 1 / (1 - 0.5), twice the
    // pitch.
    const float listenerSpeed = std::min(glm::dot(listenerVelocity_, direction), limit);
    const float sourceSpeed = std::min(glm::dot(source.velocity_, direction), limit);
    const float shift =
        (kSpeedOfSound - doppler * listenerSpeed) / (kSpeedOfSound - doppler * sourceSpeed);
    return std::clamp(pitch * shift, 0.001f, 16.0f);
}

void Audio::Update(double seconds) {
    // With zero seconds times stand still and velocities keep their last values, but positions,
    // ranking and voice settings are still refreshed.
    if (paused_ || seconds < 0) seconds = 0;
    // The listener.
    AudioListener* listener = nullptr;
    for (AudioListener* candidate : listeners_)
        if (candidate->IsActiveAndEnabled()) {
            listener = candidate;
            break;
        }
    // Without an active listener, sounds are heard from the world origin, facing along the axes.
    const Vec3 listenerPosition = listener ? listener->GetTransform()->Position() : Vec3(0, 0, 0);
    if (seconds > 0 && hasListenerPosition_)
        listenerVelocity_ = (listenerPosition - listenerPosition_) / static_cast<float>(seconds);
    listenerPosition_ = listenerPosition;
    listenerRotation_ = listener ? listener->GetTransform()->Rotation() : Quat(1, 0, 0, 0);
    hasListenerPosition_ = true;

    // Time moves on; what ends gives its voice back.
    candidates_.clear();
    for (AudioSource* source : sources_) {
        const Vec3 position = source->GetTransform()->Position();
        if (seconds > 0 && source->hasLastPosition_)
            source->velocity_ = (position - source->lastPosition_) / static_cast<float>(seconds);
        source->lastPosition_ = position;
        source->hasLastPosition_ = true;
        // Must follow the position and velocity updates above, which Rate reads.
        const double step = seconds * Rate(*source);
        AudioSource::Playback& main = source->main_;
        if (source->state_ == AudioSource::State::Playing) {
            if (!main.clip || main.clip != source->clip) {
                // The clip was changed under a playing source: it stops, as it would on a device.
                source->state_ = AudioSource::State::Stopped;
                ReleaseVoice(main.voice);
            } else if (!Advance(main.time, step, main.clip->Length(), source->loop)) {
                source->state_ = AudioSource::State::Stopped;
                main.time = 0;
                ReleaseVoice(main.voice);
            } else {
                main.loops = source->loop;
                candidates_.push_back({source, &main, source->priority, main.started});
            }
        }
        if (!source->oneShotsPaused_) {
            auto& shots = source->oneShots_;
            for (size_t i = 0; i < shots.size();) {
                // One-shots share the source's rate but do not loop. After an erase the index
                // stays, because the next shot has moved into its place.
                if (!Advance(shots[i].time, step, shots[i].clip->Length(), false)) {
                    ReleaseVoice(shots[i].voice);
                    shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
        }
    }
    // Pointers into the one-shot lists are taken once the lists have stopped changing.
    for (AudioSource* source : sources_)
        if (!source->oneShotsPaused_)
            for (auto& shot : source->oneShots_)
                candidates_.push_back({source, &shot, source->priority, shot.started});

    // The most important sounds get the voices: low priority numbers first, then the older sound.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.started < b.started;
    });
    const size_t voiced = std::min(candidates_.size(), static_cast<size_t>(std::max(voiceLimit_, 0)));
    // Voices must come back from the losers before the winners ask for one, or TakeVoice could
    // find the list empty. A sound that loses its voice keeps advancing and can return later at
    // the right place.
    for (size_t i = voiced; i < candidates_.size(); ++i) ReleaseVoice(candidates_[i].playback->voice);
    for (size_t i = 0; i < voiced; ++i) {
        Candidate& candidate = candidates_[i];
        const bool fresh = candidate.playback->voice == 0;
        if (fresh) {
            candidate.playback->voice = TakeVoice();
            // The device may have made fewer voices than the limit allows, so a high rank does not
            // guarantee one.
            if (!candidate.playback->voice) continue;
        }
        if (!device_) continue;
        const float rate = Rate(*candidate.source);
        if (fresh) Bind(*candidate.source, *candidate.playback);
        Apply(*candidate.source, *candidate.playback, rate);
    }
}

void Audio::Bind(const AudioSource& source, AudioSource::Playback& playback) {
    (void)source;
    const ALuint voice = device_->voices[playback.voice - 1];
    device_->al->alSourceStop(voice);
    // OpenAL refuses a new buffer on a playing or paused source, hence the stop above. The offset
    // comes afterwards because it refers to the attached buffer.
    device_->al->alSourcei(voice, AL_BUFFER, static_cast<ALint>(device_->BufferOf(playback.clip)));
    device_->al->alSourcef(voice, AL_SEC_OFFSET, static_cast<ALfloat>(playback.time));
    device_->al->alSourcei(voice, AL_LOOPING, playback.loops ? AL_TRUE : AL_FALSE);
    if (!paused_) device_->al->alSourcePlay(voice);
}

void Audio::Apply(const AudioSource& source, const AudioSource::Playback& playback, float rate) {
    const ALuint voice = device_->voices[playback.voice - 1];
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);

    // Where it comes from, in the listener's frame (x right, y up, z forward).
    const Vec3 relative = glm::inverse(listenerRotation_) * (source.lastPosition_ - listenerPosition_);
    const float distance = glm::length(relative);
    // At the listener's own position there is no direction, so the sound is placed straight ahead.
    Vec3 spatial = distance > 1e-4f ? relative / distance : Vec3(0, 0, 1);
    const float spread = std::clamp(source.spread, 0.0f, 360.0f) / 360.0f;
    // Spread draws the direction toward straight ahead: 0 leaves it alone, 180 mixes half and
    // half, 360 removes it.
    spatial = spatial * (1 - spread) + Vec3(0, 0, 1) * spread;
    const float pan = std::clamp(source.panStereo, -1.0f, 1.0f);
    // A point on the front half circle, of length 1: a pan of 0.6 gives (0.6, 0, 0.8).
    const Vec3 flat(pan, 0, std::sqrt(1 - pan * pan));
    Vec3 direction = flat * (1 - blend) + spatial * blend;
    const float size = glm::length(direction);
    // Opposite directions can cancel out, such as a centred pan and a source right behind at a
    // blend of 0.5. Straight ahead stands in for them.
    direction = size > 1e-4f ? direction / size : Vec3(0, 0, 1);

    // Distance counts only as far as the sound is spatial: a blend of 0.25 with an attenuation of
    // 0.2 gives 0.75 + 0.05 = 0.8.
    const float attenuation = 1 - blend + blend * source.Attenuation(distance);
    const float group = source.outputAudioMixerGroup ? source.outputAudioMixerGroup->EffectiveVolume() : 1.0f;
    // OpenAL rejects a negative gain, so it stops at 0.
    const float gain = std::max(0.0f, source.volume * playback.volumeScale * group * attenuation);

    // OpenAL looks down -z.
    device_->al->alSource3f(voice, AL_POSITION, direction.x, direction.y, -direction.z);
    device_->al->alSourcef(voice, AL_GAIN, gain);
    device_->al->alSourcef(voice, AL_PITCH, rate);
    device_->al->alSourcei(voice, AL_LOOPING, playback.loops ? AL_TRUE : AL_FALSE);

    // Keep the voice at the playback's time.
    ALint state = 0;
    device_->al->alGetSourcei(voice, AL_SOURCE_STATE, &state);
    const double length = playback.clip->Length();
    if (state == AL_PLAYING) {
        ALfloat offset = 0;
        device_->al->alGetSourcef(voice, AL_SEC_OFFSET, &offset);
        double drift = std::abs(offset - playback.time);
        // Measures the short way round a loop. With a length of 2, an offset of 0.02 and a time of
        // 1.99 are 0.03 apart, not 1.97, so crossing the seam causes no jump.
        if (playback.loops) drift = std::min(drift, length - drift);
        if (drift > kResyncSeconds) device_->al->alSourcef(voice, AL_SEC_OFFSET, static_cast<ALfloat>(playback.time));
    } else if (!paused_ && (state == AL_STOPPED || state == AL_INITIAL) && length - playback.time > kResyncSeconds) {
        device_->al->alSourcef(voice, AL_SEC_OFFSET, static_cast<ALfloat>(playback.time));
        device_->al->alSourcePlay(voice);
    }
}

}  // namespace engine
