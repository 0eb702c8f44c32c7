#pragma once
// Hearing what the game plays: the engine's audio on a loopback device, frames stepped in time with
// the rendered mix (one frame of the host, then that frame's 735 samples, as --audio-capture does),
// and tones made in code.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace audiotest {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;  // 735

// A sine of `hertz`, at `amplitude`, in one or two channels.
inline std::shared_ptr<engine::AudioClip> Tone(float hertz, double seconds, float amplitude = 0.5f, int channels = 1) {
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / kRate);
        for (int c = 0; c < channels; ++c)
            samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround(value * 32767));
    }
    return std::make_shared<engine::AudioClip>(channels, kRate, std::move(samples));
}

// Stereo samples as rendered, with the loudness of any stretch of them.
struct Mix {
    std::vector<float> samples;  // left, right, left, right...

    size_t Frames() const { return samples.size() / 2; }
    // Root mean square of one channel (0 left, 1 right, -1 both) over [from, to) seconds.
    double Rms(int channel = -1, double from = 0, double to = 1e9) const {
        const size_t first = std::min(Frames(), static_cast<size_t>(from * kRate));
        const size_t last = std::min(Frames(), static_cast<size_t>(to * kRate));
        double sum = 0;
        size_t count = 0;
        for (size_t i = first; i < last; ++i)
            for (int c = 0; c < 2; ++c)
                if (channel < 0 || channel == c) {
                    const double v = samples[i * 2 + static_cast<size_t>(c)];
                    sum += v * v;
                    ++count;
                }
        return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
    }
};

inline constexpr double kSilence = 1e-4;

// Places a source at `position` with `configure` run before it is enabled.
template <class F>
engine::AudioSource* PlaceSource(engine::Vec3 position, F&& configure) {
    auto* object = engine::SceneObject::Create("Source");
    object->SetActive(false);
    object->GetTransform()->SetPosition(position);
    auto* source = object->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    configure(*source);
    object->SetActive(true);
    return source;
}

inline engine::AudioListener* PlaceListener(engine::Vec3 position = {0, 0, 0}, engine::Vec3 euler = {0, 0, 0}) {
    auto* object = engine::SceneObject::Create("Listener");
    object->GetTransform()->SetPosition(position);
    object->GetTransform()->SetEulerAngles(euler);
    return object->AddComponent<engine::AudioListener>();
}

// Steps `frames` frames of the host, rendering each frame's samples after it.
template <class Step>
Mix Listen(engine::Audio& audio, int frames, Step&& step) {
    Mix mix;
    std::vector<float> block(2 * kFrameSamples);
    for (int i = 0; i < frames; ++i) {
        step();
        audio.Render(block.data(), kFrameSamples);
        mix.samples.insert(mix.samples.end(), block.begin(), block.end());
    }
    return mix;
}

}  // namespace audiotest
