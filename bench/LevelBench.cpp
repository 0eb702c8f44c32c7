// The demo level as `puffrun --autoplay` plays it: the initial scene with the game's systems, the
// game scene, levels/demo.json with the real player rig, the run recorder and the autoplay finger.
//
// BM_DemoLevelRunningFrame is one headless frame (1/60 s) while the player runs: from a second
// after the first input, for a fixed 240 frames, well before the end of the road. allocs/frame
// counts every heap allocation of the process in those frames (malloc itself is counted, so the
// physics library's allocations are in it); items taken on the way are in it too, and
// allocatingFrames says in how many of the 240 frames anything was allocated at all.
// BM_DemoLevelRunningFrameWindow is the same in the window (SDL's off-screen driver, the GL
// renderer on whatever GL the machine has, llvmpipe without a GPU): wall time per frame, the
// driver's allocations in allocs/frame, `medianFrameMs`, `p95FrameMs` and `maxFrameMs` (frame
// wall times), `framesOver16.7ms` (frames that miss a 60 Hz display's refresh),
// `cpuMs/frame` (CPU time of all threads, so the rasteriser's threads count) and
// `mainThreadMs/frame` (the game's thread alone), `coresAllowed` (the CPUs the process may run on)
// and `coresBusy` (CPU time of all threads over wall time).
// Run it as `LP_NUM_THREADS=2 taskset -c 2,3 build/bench/bench/puffrun_bench
// --benchmark_filter=DemoLevel`. The window benchmarks take the window's size and the 3D view's
// scale from PUFFRUN_BENCH_WINDOW=1080x1920 and PUFFRUN_BENCH_RENDER_SCALE=0.5 (or dynamic), and
// report the scale they ended at as `renderScale`.
// BM_WorldLevelRunningFrameWindow/<level>/<scenery> is the window frame of a catalogue level with
// its world's scenery (1) or with the scenery switched off once the level is in place (0), the same
// road, items and run otherwise: what a world's props and bank cost a frame. `drawCalls/frame`,
// `instancedDraws/frame`, `instances/frame` and `triangles/frame` are the renderer's counts (view
// and shadow map), averaged over the measured frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoplayPlayer.h"
#include "app/GameTypes.h"
#include "app/LevelLoading.h"
#include "app/PlayerOnRoad.h"
#include "app/PlayerRunRecorder.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "bench/CpuUse.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/Renderer.h"
#include "flow/levels/LevelSystem.h"
#include "framework/Tolvar.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "gameplay/scenery/WorldScenery.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRunningFrames = 240;

// A level loaded as the executable loads it (the demo unless another file is named), with the
// player's run recorded and steered.
class DemoLevel {
public:
    explicit DemoLevel(std::string levelPath = "levels/demo.json") : engine_(Config()), levelPath_(std::move(levelPath)) {
        puffrun::RegisterGameTypes();
    }
    engine::Engine& GetEngine() { return engine_; }
    void Open() {
        engine_.LoadProjectSettings();
        // As the executable starts with --level levels/demo.json: the level system plays it alone.
        engine_.Scenes().LoadScene(engine_.Scenes().BuildList().front());
        puffrun::PlayOnly(*TolvarGames::Core::Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>(),
                          puffrun::LoadLevelFile(engine_, levelPath_));
        recorder_ = std::make_unique<puffrun::PlayerRunRecorder>(engine_);
        autoplay_ = std::make_unique<puffrun::AutoplayPlayer>(engine_);
    }
    // Whether a road controller carries the player now.
    bool Running() const {
        auto* player = engine_.FindFirstObjectOfType<TolvarGames::GamePlay::Road::PlayerRoadFollower>();
        return player && puffrun::ControllingMarker(*player) != nullptr;
    }
    void Close() {
        autoplay_.reset();
        recorder_.reset();
    }
    // The window's renderer while the level plays in one (null headless).
    const engine::Renderer* WindowRenderer() const { return renderer_; }
    void SetWindowRenderer(const engine::Renderer* renderer) { renderer_ = renderer; }

private:
    static engine::EngineConfig Config() {
        engine::EngineConfig config = bench::BenchConfig();
        config.contentRoot = PUFFRUN_CONTENT_DIR;
        return config;
    }
    engine::Engine engine_;
    std::string levelPath_;
    std::unique_ptr<puffrun::PlayerRunRecorder> recorder_;
    std::unique_ptr<puffrun::AutoplayPlayer> autoplay_;
    const engine::Renderer* renderer_ = nullptr;
};

// Steps until the player has run for a second; false when it never starts.
template <class StepFrame>
bool WarmUp(DemoLevel& level, StepFrame step) {
    for (int frame = 0; frame < 600 && !level.Running(); ++frame) step();
    if (!level.Running()) return false;
    for (int frame = 0; frame < 60; ++frame) step();
    return true;
}

// The value at `fraction` (0 the least, 1 the most) of sorted frame times, in milliseconds.
double PercentileMs(const std::vector<double>& sortedSeconds, double fraction) {
    if (sortedSeconds.empty()) return 0;
    return 1e3 * sortedSeconds[static_cast<size_t>(fraction * static_cast<double>(sortedSeconds.size() - 1))];
}

template <class StepFrame>
void RunningFrames(benchmark::State& state, DemoLevel& level, StepFrame step) {
    std::vector<double> frameSeconds;
    frameSeconds.reserve(kRunningFrames);
    // Before the count starts: its first call loads the stack unwinder, which allocates.
    bench::TraceAllocations(true);
    const uint64_t before = bench::AllocationCount();
    const double cpuBefore = bench::ProcessCpuSeconds();
    const double mainBefore = bench::ThreadCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    uint64_t allocatingFrames = 0;
    for (auto _ : state) {
        const uint64_t frameStart = bench::AllocationCount();
        const auto frameBegin = std::chrono::steady_clock::now();
        step();
        frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameBegin).count());
        if (bench::AllocationCount() != frameStart) ++allocatingFrames;
    }
    bench::TraceAllocations(false);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = bench::ProcessCpuSeconds() - cpuBefore;
    const double mainCpu = bench::ThreadCpuSeconds() - mainBefore;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / frames;
    state.counters["allocatingFrames"] = static_cast<double>(allocatingFrames);
    // The median frame is steadier than the mean on a shared machine, where a few frames wait;
    // the 95th percentile, the slowest frame and the frames over a 60 Hz display's 16.7 ms say
    // whether the rate holds rather than only averages out.
    std::sort(frameSeconds.begin(), frameSeconds.end());
    state.counters["medianFrameMs"] = PercentileMs(frameSeconds, 0.5);
    state.counters["p95FrameMs"] = PercentileMs(frameSeconds, 0.95);
    state.counters["maxFrameMs"] = PercentileMs(frameSeconds, 1.0);
    state.counters["framesOver16.7ms"] = static_cast<double>(
        frameSeconds.end() - std::upper_bound(frameSeconds.begin(), frameSeconds.end(), 1.0 / 60.0));
    // CPU time per frame of every thread, and of the game's own thread (the rest is the GL
    // driver's workers, a software rasteriser's threads).
    state.counters["cpuMs/frame"] = 1e3 * cpu / frames;
    state.counters["mainThreadMs/frame"] = 1e3 * mainCpu / frames;
    state.counters["coresBusy"] = cpu / wall;
    state.counters["coresAllowed"] = bench::AllowedCores();
    state.counters["stillRunning"] = level.Running() ? 1 : 0;
}

void RunningFrameOf(benchmark::State& state, const char* file) {
    DemoLevel level(file);
    engine::HeadlessHost host(level.GetEngine(), kFrame);
    level.Open();
    if (!WarmUp(level, [&] { host.Step(); })) {
        state.SkipWithError("the player never started running");
        return;
    }
    RunningFrames(state, level, [&] { host.Step(); });
    level.Close();
    host.End();
}
void BM_DemoLevelRunningFrame(benchmark::State& state) {
    RunningFrameOf(state, "levels/demo.json");
}
BENCHMARK(BM_DemoLevelRunningFrame)->Iterations(kRunningFrames)->Unit(benchmark::kMicrosecond);

// The same frames on levels of the game's list, which hold other obstacles and more items.
void BM_LevelRunningFrame(benchmark::State& state, const char* file) {
    RunningFrameOf(state, file);
}
BENCHMARK_CAPTURE(BM_LevelRunningFrame, Level1, "levels/Level1.json")
    ->Iterations(kRunningFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelRunningFrame, Level6, "levels/Level6.json")
    ->Iterations(kRunningFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LevelRunningFrame, Level12, "levels/Level12.json")
    ->Iterations(kRunningFrames)
    ->Unit(benchmark::kMicrosecond);

// One frame in the window, and the window's renderer.
struct WindowStep {
    engine::DesktopHost& desktop;
    void operator()() const { desktop.Step(kFrame); }
    engine::Renderer& Renderer() const { return *desktop.GetRenderer(); }
};

// The window's size and the 3D view's scale, from PUFFRUN_BENCH_WINDOW (WIDTHxHEIGHT, 540x960
// unless set) and PUFFRUN_BENCH_RENDER_SCALE (a scale from 0.5 to 1, or dynamic; 1 unless set).
engine::DesktopOptions BenchWindow() {
    engine::DesktopOptions options;
    options.vsync = false;
    if (const char* size = std::getenv("PUFFRUN_BENCH_WINDOW"))
        std::sscanf(size, "%dx%d", &options.width, &options.height);
    if (const char* scale = std::getenv("PUFFRUN_BENCH_RENDER_SCALE")) {
        options.dynamicRenderScale = std::string(scale) == "dynamic";
        if (!options.dynamicRenderScale) options.renderScale = std::strtof(scale, nullptr);
    }
    return options;
}

// The demo level in an off-screen window without vsync, from a second into the run: `measure`
// gets the level and a function that steps one frame (a WindowStep).
template <class Measure>
void InWindowWhileRunning(benchmark::State& state, Measure measure, std::string levelPath = "levels/demo.json",
                          bool scenery = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DemoLevel level(std::move(levelPath));
    engine::DesktopHost desktop(level.GetEngine());
    std::string error;
    if (!desktop.Open(BenchWindow(), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const WindowStep step{desktop};
    level.SetWindowRenderer(desktop.GetRenderer());
    level.Open();
    if (!WarmUp(level, step)) {
        state.SkipWithError("the player never started running");
        return;
    }
    if (!scenery)
        for (auto* world : level.GetEngine().FindObjectsOfType<TolvarGames::GamePlay::Scenery::WorldScenery>())
            if (engine::SceneObject* props = world->GetSceneObject()->FindChild(world->kSceneryName))
                props->SetActive(false);
    measure(level, step);
    state.counters["renderScale"] = desktop.GetRenderer()->RenderScale();  // at the end, when dynamic
    level.Close();
    desktop.End();
}

void BM_DemoLevelRunningFrameWindow(benchmark::State& state) {
    InWindowWhileRunning(state, [&](DemoLevel& level, auto step) { RunningFrames(state, level, step); });
}
BENCHMARK(BM_DemoLevelRunningFrameWindow)->Iterations(kRunningFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WorldLevelRunningFrameWindow(benchmark::State& state) {
    const std::string path = "levels/templates/Level" + std::to_string(state.range(0)) + ".json";
    InWindowWhileRunning(
        state,
        [&](DemoLevel& level, auto step) {
            // What the renderer drew, summed over the measured frames.
            double drawCalls = 0, instancedDrawCalls = 0, instances = 0, triangles = 0;
            RunningFrames(state, level, [&] {
                step();
                const engine::RenderStats& stats = level.WindowRenderer()->LastStats();
                drawCalls += stats.drawCalls;
                instancedDrawCalls += stats.instancedDrawCalls;
                instances += stats.instances;
                triangles += stats.triangles;
            });
            const auto frames = static_cast<double>(state.iterations());
            state.counters["drawCalls/frame"] = drawCalls / frames;
            state.counters["instancedDraws/frame"] = instancedDrawCalls / frames;
            state.counters["instances/frame"] = instances / frames;
            state.counters["triangles/frame"] = triangles / frames;
        },
        path, state.range(1) != 0);
}
// Levels of four worlds: meadow and desert (hand-made), snow and beach (generated).
BENCHMARK(BM_WorldLevelRunningFrameWindow)
    ->ArgsProduct({{1, 3, 45, 75}, {0, 1}})
    ->Iterations(kRunningFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The window as a 60 Hz display shows it: each frame may start only at the display's next
// refresh (as a swap with vsync makes the game wait), and a frame is shown at the first refresh
// by which the game's thread has returned from it and the rasteriser has finished it; each
// refresh before that shows the old picture, and the next frame starts at the refresh that shows
// it. 600 frames, ten seconds of running (past the bars and the stairs). `missedRefreshes` counts
// those refreshes (`missedInRasteriser` those of them the game's thread was in time for), `shownFps` the pictures shown per second; `busyMs/frame` is the median time a
// frame kept the game's thread (update and drawing, waits for the rasteriser included),
// `busyP95Ms` its 95th percentile.
void BM_DemoLevelWindowAt60Hz(benchmark::State& state) {
    InWindowWhileRunning(state, [&](DemoLevel& level, const WindowStep& step) {
        using Clock = std::chrono::steady_clock;
        const auto refresh = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
        std::vector<double> busy;
        busy.reserve(600);
        uint64_t missed = 0, missedInRasteriser = 0, frames = 0;
        const auto first = Clock::now();
        auto nextRefresh = first + refresh;
        for (auto _ : state) {
            const auto begin = Clock::now();
            step();
            const auto end = Clock::now();
            busy.push_back(std::chrono::duration<double>(end - begin).count());
            ++frames;
            // Late: the refreshes that passed meanwhile showed the frame before.
            while (end > nextRefresh) {
                ++missed;
                nextRefresh += refresh;
            }
            std::this_thread::sleep_until(nextRefresh);
            // Still in the rasteriser: this refresh shows the frame before too.
            while (!step.Renderer().LastFrameDone()) {
                ++missed;
                ++missedInRasteriser;
                nextRefresh += refresh;
                std::this_thread::sleep_until(nextRefresh);
            }
            nextRefresh += refresh;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - first).count();
        std::sort(busy.begin(), busy.end());
        state.counters["missedRefreshes"] = static_cast<double>(missed);
        // Of those, the ones where the game's thread was done in time but the picture was not.
        state.counters["missedInRasteriser"] = static_cast<double>(missedInRasteriser);
        state.counters["shownFps"] = static_cast<double>(frames) / seconds;
        state.counters["busyMs/frame"] = PercentileMs(busy, 0.5);
        state.counters["busyP95Ms"] = PercentileMs(busy, 0.95);
        state.counters["stillRunning"] = level.Running() ? 1 : 0;
    });
}
BENCHMARK(BM_DemoLevelWindowAt60Hz)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
