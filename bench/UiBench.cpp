// The UI and the renderer: hit-testing 200 UI elements, and the demo scene's steady frame drawn
// off-screen (wall time per frame, draw calls, UI draw calls, heap allocations per frame, and the
// cores it kept busy: the CPU time of all threads, the rasteriser's included, over wall time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "bench/CpuUse.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace {

engine::EngineConfig QuietConfig() {
    return bench::BenchConfig();
}

// 200 images in a 10 x 20 grid of 100 x 90 pixels on an overlay canvas; the probe point is over
// the bottom-most element, so the search passes every other one first.
void BM_UiHitTest200(benchmark::State& state) {
    engine::Engine engine(QuietConfig());
    engine.GetApplication().SetScreenSize(1080, 1920);
    auto* canvas = engine::SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    for (int i = 0; i < 200; ++i) {
        auto* object = engine::SceneObject::Create("E", canvas->GetSceneObject());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin(engine::Vec2(0, 0));
        rect->SetAnchorMax(engine::Vec2(0, 0));
        rect->SetSizeDelta(engine::Vec2(100, 90));
        rect->SetAnchoredPosition(engine::Vec2(54 + 108 * (i % 10), 48 + 96 * (i / 10)));
        object->AddComponent<engine::Image>();
    }
    auto& events = engine.Service<engine::EventSystem>();
    const engine::Vec2 probe(54, 48);
    benchmark::DoNotOptimize(events.Raycast(probe));
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(events.Raycast(probe));
    state.counters["allocs/hit"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiHitTest200);

// The demo scene in the desktop host with SDL's off-screen driver; one iteration is one frame.
void BM_UiDemoFrameOffscreen(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    engine::Engine engine(QuietConfig());
    engine::DesktopHost desktop(engine);
    std::string error;
    engine::DesktopOptions options;
    options.vsync = false;
    if (!desktop.Open(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.Scenes().LoadScene("demo/Demo.json");
    for (int i = 0; i < 30; ++i) desktop.Step(1.0 / 60.0);  // warm: atlas, glyphs, buffers
    const uint64_t before = bench::AllocationCount();
    const double cpuBefore = bench::ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) desktop.Step(1.0 / 60.0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    state.counters["coresBusy"] = (bench::ProcessCpuSeconds() - cpuBefore) / wall;
    state.counters["coresAllowed"] = bench::AllowedCores();
    const auto& stats = desktop.GetRenderer()->LastStats();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["uiDrawCalls"] = stats.uiDrawCalls;
    desktop.End();
}
BENCHMARK(BM_UiDemoFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene headless: no renderer exists, so a frame is the game's work and the UI layout.
void BM_UiDemoFrameHeadless(benchmark::State& state) {
    engine::RegisterUiTypes();
    engine::RegisterRenderTypes();
    engine::Engine engine(QuietConfig());
    engine::HeadlessHost host(engine);
    engine.GetApplication().SetScreenSize(540, 960);
    engine.Scenes().LoadScene("demo/Demo.json");
    host.Step(30);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) host.Step();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    host.End();
}
BENCHMARK(BM_UiDemoFrameHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
