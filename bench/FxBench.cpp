// Particle effects: a steady effect of 1,000 living particles simulated for one frame, and the same
// effect drawn off-screen by the GL renderer (heap allocations per frame, the draw calls it adds).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// 1,000 particles a second living 1 s in a buffer of 1,000: once warm, every frame kills and emits
// about 17 and moves the rest, with gravity, drag, spin, size and a three-key colour gradient.
engine::ParticleEffect& MakeThousand(engine::Vec3 at, engine::ParticleBlend blend) {
    auto* effect = engine::SceneObject::Create("Fx")->AddComponent<engine::ParticleEffect>();
    effect->GetTransform()->SetLocalPosition(at);
    effect->emission.maxParticles = 1000;
    effect->emission.looping = true;
    effect->emission.rate = 1000;
    effect->shape.coneAngle = 60;
    effect->shape.radius = 0.3f;
    effect->particles.lifetime = 1;
    effect->particles.speed = engine::FloatRange(2, 5);
    effect->particles.size = engine::FloatRange(0.05f, 0.15f);
    effect->particles.spin = engine::FloatRange(-360, 360);
    effect->particles.colours = {engine::Rgba{1, 0.3f, 0.4f, 1}, engine::Rgba{1, 0.85f, 0.2f, 1},
                                 engine::Rgba{0.2f, 0.8f, 1, 1}};
    effect->particles.gravity = engine::Vec3(0, -9.81f, 0);
    effect->particles.drag = 0.8f;
    effect->overLifetime.size = engine::Vec2(1, 0.4f);
    effect->overLifetime.colour = {{0, engine::Rgba{1, 1, 1, 1}},
                                   {0.7f, engine::Rgba{1, 1, 1, 1}},
                                   {1, engine::Rgba{1, 1, 1, 0}}};
    effect->look.blend = blend;
    effect->Play();
    return *effect;
}

void BM_ParticleEffect1000Simulate(benchmark::State& state) {
    engine::Engine engine(bench::BenchConfig());
    engine::HeadlessHost host(engine);
    engine::ParticleEffect& effect = MakeThousand(engine::Vec3(0), engine::ParticleBlend::Alpha);
    for (int i = 0; i < 120; ++i) effect.Simulate(kFrame);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        effect.Simulate(kFrame);
        benchmark::DoNotOptimize(effect.Particles().data());
    }
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["particles"] = static_cast<double>(effect.ParticleCount());
}
BENCHMARK(BM_ParticleEffect1000Simulate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One iteration is one whole frame in the desktop host with SDL's off-screen driver: the effect's
// update, then the renderer gathering, sorting (alpha blending) and uploading its 1,000 instances
// and drawing them. The draw calls it adds are the frame's draw calls with the effect minus those
// of the same frame with the effect disabled.
void BM_ParticleEffect1000FrameOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto blend = static_cast<engine::ParticleBlend>(state.range(0));
    engine::Engine engine(bench::BenchConfig());
    engine::DesktopHost desktop(engine);
    std::string error;
    engine::DesktopOptions options;
    options.vsync = false;
    if (!desktop.Open(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    engine::ParticleEffect& effect = MakeThousand(engine::Vec3(0, -1, 8), blend);
    const engine::Renderer& renderer = *desktop.GetRenderer();
    effect.GetSceneObject()->SetActive(false);
    desktop.Step(kFrame);
    const int withoutEffect = renderer.LastStats().drawCalls;
    effect.GetSceneObject()->SetActive(true);
    effect.Play();
    for (int i = 0; i < 120; ++i) desktop.Step(kFrame);  // warm: the buffer full, GPU buffers grown
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) desktop.Step(kFrame);
    const auto& stats = renderer.LastStats();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["particles"] = stats.particles;
    state.counters["particleDrawCalls"] = stats.particleDrawCalls;
    state.counters["addedDrawCalls"] = stats.drawCalls - withoutEffect;
    desktop.End();
}
BENCHMARK(BM_ParticleEffect1000FrameOffscreen)
    ->ArgName("alphaBlend")
    ->Arg(static_cast<int>(engine::ParticleBlend::Additive))
    ->Arg(static_cast<int>(engine::ParticleBlend::Alpha))
    ->Unit(benchmark::kMillisecond);

}  // namespace
