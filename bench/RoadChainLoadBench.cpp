// Loading a level whose road chain is long: the template read and checked from JSON, instantiated,
// its first frame run (the physics world takes in every collider then) and then unloaded again.
// Once with a growing number of road parts (the shipped parts in turn, ending in the level end), once
// with a growing number of collectables spread along a road of a fixed 1,000 parts. A linear load
// keeps ms/1k constant from one size to the next. The counters split the time into the load (read,
// check, instantiate, first frame) and the unload (destroy, the frame that clears it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameTypes.h"
#include "bench/BenchEngine.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/host/HeadlessHost.h"

namespace {

constexpr int kCollectableRoadParts = 1000;

// Start, then the middle parts in turn, then the level end: `count` parts in all.
nlohmann::json Parts(int count) {
    static const char* const middle[] = {"road/Straight.json", "road/CurvedLeft.json", "road/Slope.json",
                                         "road/CurvedRight.json", "road/Bars.json", "road/Straight.json",
                                         "road/Stairs.json"};
    nlohmann::json parts = nlohmann::json::array();
    parts.push_back({{"template", "road/Start.json"}});
    for (int i = 0; i + 2 < count; ++i) parts.push_back({{"template", middle[i % 7]}});
    parts.push_back({{"template", "road/LevelEnd.json"}});
    return parts;
}

// Collectables every 2 units from the start, to the left and right of the middle in turn.
nlohmann::json Collectables(int count) {
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < count; ++i)
        items.push_back({{"template", "collectables/Core.json"},
                         {"at", {{"distance", 2.0 + 2.0 * (i % 6000) + 0.25 * (i / 6000)},
                                 {"offset", i % 2 ? 1.2 : -1.2}}}});
    return items;
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void LoadChain(benchmark::State& state, int parts, int collectables) {
    engine::EngineConfig config = bench::BenchConfig();
    config.contentRoot = PUFFRUN_CONTENT_DIR;
    auto game = std::make_unique<engine::Engine>(config);
    engine::HeadlessHost host(*game);
    puffrun::RegisterGameTypes();
    game->LoadProjectSettings();
    const double step = game->GetTime().PhysicsStepSecondsExact();
    nlohmann::json fields = {{"parts", Parts(parts)}};
    if (collectables > 0) fields["collectables"] = Collectables(collectables);
    const nlohmann::json document = {
        {"template",
         {{"name", "LongRoad"},
          {"components", {{{"type", "TolvarGames.GamePlay.Road.RoadChain"}, {"fields", fields}}}}}}};
    double loadSeconds = 0, unloadSeconds = 0;
    int loads = 0;
    for (auto _ : state) {
        const std::string path = "levels/LongRoad" + std::to_string(loads) + ".json";
        auto start = std::chrono::steady_clock::now();
        auto level = std::dynamic_pointer_cast<engine::Template>(game->Content().LoadAsset(path, document));
        engine::SceneObject* instance = level ? game->Instantiate(*level) : nullptr;
        game->RunFrame(step);
        loadSeconds += Seconds(start);
        if (!instance) {
            state.SkipWithError("the chain did not load");
            break;
        }
        start = std::chrono::steady_clock::now();
        game->Destroy(instance);
        game->RunFrame(step);
        level.reset();
        game->Content().Forget(path);
        unloadSeconds += Seconds(start);
        ++loads;
    }
    if (loads == 0) return;
    const double size = parts >= collectables ? parts : collectables;
    state.counters["loadMs"] = 1000.0 * loadSeconds / loads;
    state.counters["unloadMs"] = 1000.0 * unloadSeconds / loads;
    state.counters["ms/1k"] = 1000.0 * (loadSeconds + unloadSeconds) / loads / (size / 1000.0);
    game.reset();
    engine::ProcessState::ResetAll();
}

void BM_LoadRoadParts(benchmark::State& state) {
    LoadChain(state, static_cast<int>(state.range(0)), 0);
}
void BM_LoadCollectables(benchmark::State& state) {
    LoadChain(state, kCollectableRoadParts, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoadRoadParts)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_LoadCollectables)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace
