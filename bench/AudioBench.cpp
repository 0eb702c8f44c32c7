// The audio mix: 32 playing 3D sources circling the listener, mixed through the loopback device one
// frame (1/60 s, 735 samples) at a time. Reports the share of one core that mixing a second of audio
// takes (target: under 2 %) and the heap allocations per frame of the audio update (target: 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <numbers>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

constexpr int kRate = 44100;
// 44100 / 60 = 735 with no remainder, so a block lasts exactly one frame and the mixed audio keeps
// step with the updates.
constexpr int kFrameSamples = kRate / 60;
constexpr double kFrameSeconds = 1.0 / 60;

// Counts only the CPU time of the calling thread, so waiting and other processes do not inflate
// the figure; work done on other threads is not in it.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Makes one second of mono sine at amplitude 8000, about a quarter of the 16-bit range. A whole
// number of hertz fits whole cycles into the clip, so it loops without a jump: 235 Hz gives 235
// cycles in 44100 samples.
std::shared_ptr<engine::AudioClip> Tone(float hertz) {
    std::vector<int16_t> samples(kRate);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / kRate));
    return std::make_shared<engine::AudioClip>(1, kRate, std::move(samples));
}

// Needs a running engine, and keeps plain pointers to transforms in that engine's scene, so it
// must not be used after the engine is gone. Both benchmarks declare it after the engine, which
// destroys it first.
struct Scene {
    std::vector<engine::Transform*> sources;
    double angle = 0;

    explicit Scene(int count) {
        engine::SceneObject::Create("Listener")->AddComponent<engine::AudioListener>();
        for (int i = 0; i < count; ++i) {
            auto* object = engine::SceneObject::Create("Source");
            // Stays inactive until the clip, loop and 3D settings are in place, so the source
            // never becomes active half configured. Nothing here calls Play.
            object->SetActive(false);
            auto* source = object->AddComponent<engine::AudioSource>();
            source->clip = Tone(220.0f + 15.0f * static_cast<float>(i));
            source->loop = true;
            source->spatialBlend = 1;
            // Cycles through the modes by index so that each attenuation path is measured: 32
            // sources give 11 logarithmic, 11 linear and 10 custom.
            source->rolloffMode = i % 3 == 0   ? engine::AudioRolloffMode::Logarithmic
                                  : i % 3 == 1 ? engine::AudioRolloffMode::Linear
                                               : engine::AudioRolloffMode::Custom;
            source->customRolloffCurve.keys = {{0, 1}, {1, 0}};
            source->maxDistance = 60;
            object->SetActive(true);
            sources.push_back(object->GetTransform());
        }
    }
    // Each source circles the listener at its own radius, so distance, direction and Doppler change.
    void Move() {
        angle += kFrameSeconds;
        for (size_t i = 0; i < sources.size(); ++i) {
            // `angle` grows by one per simulated second. Source 0 turns at 0.5 rad/s at radius 2,
            // source 31 at 2.05 rad/s at radius 33, so all stay within the maxDistance of 60. The
            // added index spreads the starting angles.
            const double a = angle * (0.5 + 0.05 * static_cast<double>(i)) + static_cast<double>(i);
            const float radius = 2.0f + static_cast<float>(i);
            sources[i]->SetPosition(engine::Vec3(radius * static_cast<float>(std::cos(a)), 0,
                                                 radius * static_cast<float>(std::sin(a))));
        }
    }
};

void BM_AudioMix32Sources3D(benchmark::State& state) {
    engine::Engine engine(bench::BenchConfig());
    auto& audio = engine.Service<engine::Audio>();
    std::string error;
    if (!audio.OpenLoopback(kRate, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Scene scene(32);
    // Room for two channels: 2 * 735 = 1470 floats.
    std::vector<float> block(2 * kFrameSamples);
    // One frame runs ahead of the loop to keep first-use costs out of the counters.
    audio.Update(kFrameSeconds);
    audio.Render(block.data(), kFrameSamples);

    uint64_t allocations = 0;
    double cpu = 0;
    for (auto _ : state) {
        scene.Move();
        // The CPU reading spans Update and Render, the allocation count only Update. Moving the
        // sources is outside both, but is part of the time the benchmark library reports for an
        // iteration.
        const double cpuBefore = ThreadCpuSeconds();
        const uint64_t before = bench::AllocationCount();
        audio.Update(kFrameSeconds);
        allocations += bench::AllocationCount() - before;
        audio.Render(block.data(), kFrameSamples);
        cpu += ThreadCpuSeconds() - cpuBefore;
        benchmark::DoNotOptimize(block.data());
    }
    // Each iteration stands for 1/60 s of sound: 600 iterations are 10 s, and 0.1 s of CPU time
    // for them gives 100 * 0.1 / 10 = 1 % of a core.
    const double audioSeconds = static_cast<double>(state.iterations()) * kFrameSeconds;
    state.counters["voices"] = audio.VoicesInUse();
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["core%/audioSecond"] = 100 * cpu / audioSeconds;
}
BENCHMARK(BM_AudioMix32Sources3D)->Unit(benchmark::kMicrosecond);

// The update alone (time, attenuation, direction, Doppler, voices), without mixing.
void BM_AudioUpdate32Sources3D(benchmark::State& state) {
    engine::Engine engine(bench::BenchConfig());
    auto& audio = engine.Service<engine::Audio>();
    std::string error;
    if (!audio.OpenLoopback(kRate, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Scene scene(32);
    audio.Update(kFrameSeconds);
    // The whole body is timed here, so the cost of moving the sources is included in the result.
    for (auto _ : state) {
        scene.Move();
        audio.Update(kFrameSeconds);
    }
}
BENCHMARK(BM_AudioUpdate32Sources3D)->Unit(benchmark::kMicrosecond);

}  // namespace
