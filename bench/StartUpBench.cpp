// The game's start, as `puffrun --headless --frames 1` runs it: a fresh engine on the game's
// content, the project and physics settings, the initial scene (which brings up the systems and
// reads the level catalogue), what the first level needs, and the first frame. Timed whole, per
// start; the counters give the content files read and the templates compiled by then (only the
// played level's template among the catalogue's), and the heap allocations of one start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/GameTypes.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSettings.h"
#include "flow/scenes/StartUpContent.h"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
    size_t cached = 0, levelTemplates = 0;
    uint64_t allocations = 0, starts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::EngineConfig config = bench::BenchConfig();
        config.contentRoot = PUFFRUN_CONTENT_DIR;
        std::filesystem::remove_all(config.dataDirectory);
        state.ResumeTiming();

        const uint64_t allocationsBefore = bench::AllocationCount();
        puffrun::RegisterGameTypes();
        auto game = std::make_unique<engine::Engine>(config);
        game->LoadProjectSettings();
        engine::PhysicsSettings::Load(game->Content());
        game->Scenes().LoadScene(game->Scenes().BuildList().front());
        auto held = TolvarGames::Scenes::LoadStartUpContent(game->Content());
        {
            engine::HeadlessHost host(*game);
            host.Step();
        }
        allocations += bench::AllocationCount() - allocationsBefore;
        ++starts;

        state.PauseTiming();
        cached = game->Content().CachedCount();
        levelTemplates = 0;
        for (int i = 0; i <= 100; ++i)
            levelTemplates += game->Content().IsCached("levels/templates/Level" + std::to_string(i) + ".json");
        held.clear();
        game.reset();
        engine::ProcessState::ResetAll();
        state.ResumeTiming();
    }
    state.counters["contentFiles"] = static_cast<double>(cached);
    state.counters["levelTemplates"] = static_cast<double>(levelTemplates);
    state.counters["allocs/start"] = static_cast<double>(allocations) / static_cast<double>(starts);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
