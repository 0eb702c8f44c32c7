/*
 * Keeps what one source is playing: a main clip that can be paused, sought and looped, and a list
 * of overlapping one-shots. The calls here only change that state and give voices back; Audio
 * hands voices out in its update and starts each at its playback's time. Play and PlayOneShot
 * therefore take no voice themselves, only a start number.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioSource::OnEnable() {
    // Room for a few overlapping one-shots now, not at the first one in the middle of a run.
    if (oneShots_.capacity() < kReservedOneShots) oneShots_.reserve(kReservedOneShots);
    Engine::Current().Service<Audio>().Add(*this);
    hasLastPosition_ = false;
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // A disabled source is silent, as on any device: its clip and one-shots end.
    state_ = State::Stopped;
    main_.time = 0;
    oneShots_.clear();
    oneShotsPaused_ = false;
    if (audio_) audio_->Remove(*this);
}

void AudioSource::Play() {
    if (!clip) return;
    if (audio_) audio_->ReleaseVoice(main_.voice);
    // The playback holds its own reference, so assigning another clip to the field leaves this one
    // playing until the next Play.
    main_.clip = clip;
    main_.time = 0;
    main_.volumeScale = 1;
    main_.loops = loop;
    main_.started = audio_ ? audio_->NextStart() : 0;
    state_ = State::Playing;
    oneShotsPaused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip || !audio_) return;
    Playback shot;
    shot.clip = std::move(oneShotClip);
    shot.volumeScale = volumeScale;
    shot.started = audio_->NextStart();
    oneShots_.push_back(std::move(shot));
    // Also resumes one-shots held by Pause, while a paused main clip stays paused.
    oneShotsPaused_ = false;
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
    oneShotsPaused_ = true;
    if (!audio_) return;
    // Only the voice goes; the time stays in the playback, so UnPause continues from there.
    audio_->ReleaseVoice(main_.voice);
    for (auto& shot : oneShots_) audio_->ReleaseVoice(shot.voice);
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
    oneShotsPaused_ = false;
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    main_.time = 0;
    oneShotsPaused_ = false;
    if (audio_) {
        audio_->ReleaseVoice(main_.voice);
        for (auto& shot : oneShots_) audio_->ReleaseVoice(shot.voice);
    }
    oneShots_.clear();
}

void AudioSource::SetTime(double seconds) {
    // The clip last played sets the range, even if the field now names another. Play starts from
    // zero again, so seek after it.
    const double length = main_.clip ? main_.clip->Length() : (clip ? clip->Length() : 0);
    main_.time = std::clamp(seconds, 0.0, std::max(length, 0.0));
    // The voice takes the new time when it is handed out again.
    if (audio_) audio_->ReleaseVoice(main_.voice);
}

float AudioSource::Attenuation(float distance) const {
    const float nearest = std::max(minDistance, 1e-4f);
    const float farthest = std::max(maxDistance, nearest);
    const float d = std::clamp(distance, nearest, farthest);
    switch (rolloffMode) {
        case AudioRolloffMode::Logarithmic:
            // With a minimum of 1 and a maximum of 10, distance 4 gives 0.25; beyond 10 the gain
            // stays at 0.1 rather than reaching silence.
            return nearest / d;
        case AudioRolloffMode::Linear:
            return farthest > nearest ? (farthest - d) / (farthest - nearest) : 1.0f;
        case AudioRolloffMode::Custom:
            if (customRolloffCurve.keys.empty()) return 1.0f;
            return std::clamp(customRolloffCurve.Sample(std::clamp(distance / farthest, 0.0f, 1.0f)), 0.0f, 1.0f);
    }
    return 1.0f;
}

}  // namespace engine
