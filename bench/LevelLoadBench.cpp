// A whole level load as the won screen's button starts it, over the game's content: the cover
// fades in, the previous level is unloaded, memory is cleaned, the next level is instantiated and
// announced, the cover fades out. Timed from the request to the cover fully gone; the counters give
// the frames that takes (60 frames a second), the frames until LevelLoadedEvent, the slowest frame
// and the heap allocations of one load. The cover is
// a stand-in with the loading window's timing (0.3 s linear fades), since the window library sits
// above the level flow.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app/GameTypes.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "flow/levels/LevelSystem.h"
#include "flow/loading/LoadingWindowLocator.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "framework/events/EventManager.h"
#include "framework/events/LevelEvents.h"

namespace {

using TolvarGames::Core::Tolvar;

// Created opaque; appearing fades in from transparent, disappearing fades out from opaque.
class BenchCover final : public engine::Component, public TolvarGames::Windows::ILoadingWindow {
public:
    bool IsVisible() const override { return visible; }
    void Appear(std::optional<float>, std::optional<float>) override { Fade(0, 1); }
    void Disappear(std::optional<float>, std::optional<float>, bool) override { Fade(1, 0); }
    int fadeOuts = 0;

    static engine::Ref<TolvarGames::Windows::ILoadingWindow> ForceGet() {
        BenchCover* cover = engine::FindFirstObjectOfType<BenchCover>();
        if (!cover) cover = engine::SceneObject::Create("LoadingWindow")->AddComponent<BenchCover>();
        return engine::Ref<TolvarGames::Windows::ILoadingWindow>(cover);
    }

private:
    void Fade(float from, float to) {
        alpha = from;
        StopRoutine(fading);
        fading = StartRoutine(FadeTo(to));
    }
    engine::Routine FadeTo(float to) {
        const float from = alpha;
        co_await engine::NextFrame{};
        for (double t = 0; t < 0.3;) {
            co_await engine::NextFrame{};
            t += engine::Engine::Current().GetTime().DeltaTime();
            alpha = from + (to - from) * static_cast<float>(std::min(t / 0.3, 1.0));
        }
        visible = to > 0;
        if (!visible) ++fadeOuts;
    }

    float alpha = 1;
    bool visible = false;
    engine::RoutineHandle fading;
};

struct LoadedCounter {
    int loaded = 0;
    void OnLevelLoaded(const TolvarGames::Events::LevelLoadedEvent&) { ++loaded; }
};

// A fresh engine on the game's content from an empty data directory, its types registered.
std::unique_ptr<engine::Engine> FreshGame() {
    engine::EngineConfig config = bench::BenchConfig();
    config.contentRoot = PUFFRUN_CONTENT_DIR;
    std::filesystem::remove_all(config.dataDirectory);
    auto game = std::make_unique<engine::Engine>(config);
    return game;
}

void BM_WholeLevelLoad(benchmark::State& state) {
    auto game = FreshGame();
    engine::HeadlessHost host(*game);
    puffrun::RegisterGameTypes();
    TolvarGames::Windows::LoadingWindowLocator::SetProvider(&BenchCover::ForceGet);
    game->LoadProjectSettings();
    game->Scenes().LoadScene(game->Scenes().BuildList().front());
    auto* states = Tolvar::FindSystem<TolvarGames::GameStates::GameStateSystem>();
    auto* levels = Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>();
    host.Step(60);  // the first level is in place and uncovered
    BenchCover* cover = engine::FindFirstObjectOfType<BenchCover>();

    LoadedCounter announced;
    TolvarGames::Events::EventManager::RegisterHandler<&LoadedCounter::OnLevelLoaded>(&announced);
    uint64_t frames = 0, framesToLoaded = 0, loads = 0;
    double frameSeconds = 0;
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        states->WinGame();  // the progression advances to the next level
        const int before = cover->fadeOuts;
        const int loadedBefore = announced.loaded;
        levels->ConfigureAndLoadLevel();
        while (cover->fadeOuts == before) {
            const auto start = std::chrono::steady_clock::now();
            host.Step();
            frameSeconds = std::max(frameSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ++frames;
            if (announced.loaded == loadedBefore) ++framesToLoaded;
        }
        ++loads;
    }
    state.counters["frames/load"] = static_cast<double>(frames) / static_cast<double>(loads);
    state.counters["framesToAnnounced"] = static_cast<double>(framesToLoaded) / static_cast<double>(loads);
    state.counters["gameMs/load"] = 1000.0 * host.FrameSeconds() * static_cast<double>(frames) / static_cast<double>(loads);
    state.counters["slowestFrameMs"] = 1000.0 * frameSeconds;
    state.counters["allocs/load"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) / static_cast<double>(loads);
    TolvarGames::Events::EventManager::UnregisterHandler<&LoadedCounter::OnLevelLoaded>(&announced);
    TolvarGames::Windows::LoadingWindowLocator::SetProvider(nullptr);
    game.reset();
    engine::ProcessState::ResetAll();
}
BENCHMARK(BM_WholeLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(12);

// The same load under the game's own loading window (the window library installs the cover): from
// the request until the cover has faded in and out again.
void BM_WholeLevelLoadRealCover(benchmark::State& state) {
    auto game = FreshGame();
    engine::HeadlessHost host(*game);
    puffrun::RegisterGameTypes();
    game->LoadProjectSettings();
    game->Scenes().LoadScene(game->Scenes().BuildList().front());
    auto* states = Tolvar::FindSystem<TolvarGames::GameStates::GameStateSystem>();
    auto* levels = Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>();
    host.Step(90);  // the first level is in place and uncovered
    uint64_t frames = 0, loads = 0;
    double wallSeconds = 0;
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        states->WinGame();
        const auto start = std::chrono::steady_clock::now();
        levels->ConfigureAndLoadLevel();
        engine::Ref<TolvarGames::Windows::ILoadingWindow> cover = TolvarGames::Windows::LoadingWindowLocator::ForceGet();
        bool shown = false;
        for (int frame = 0; frame < 600 && cover; ++frame) {
            host.Step();
            ++frames;
            if (cover->IsVisible()) shown = true;
            else if (shown) break;
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++loads;
    }
    state.counters["frames/load"] = static_cast<double>(frames) / static_cast<double>(loads);
    state.counters["gameMs/load"] = 1000.0 * host.FrameSeconds() * static_cast<double>(frames) / static_cast<double>(loads);
    state.counters["wallMs/load"] = 1000.0 * wallSeconds / static_cast<double>(loads);
    state.counters["allocs/load"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) / static_cast<double>(loads);
    game.reset();
    engine::ProcessState::ResetAll();
}
BENCHMARK(BM_WholeLevelLoadRealCover)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
