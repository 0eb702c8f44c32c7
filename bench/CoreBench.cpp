// The engine core under load: frame-update dispatch, template instantiation, routine resumption,
// and heap allocations in a steady frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    float speed = 1;
    void OnUpdate() override { angle += speed * engine::Time::Get().DeltaTime(); }
    // The field is optional because the template's branches give a speed of 2 while its leaves
    // name no fields.
    static void DeclareFields(engine::FieldSet<Spinner>& fields) {
        fields.Optional("speed", &Spinner::speed);
    }
};

struct Idle : engine::Component {};

// Writes the template into a fixed folder under the system's temporary directory and returns that
// folder, to be used as the content root. An existing folder is reused.
std::filesystem::path BenchContent() {
    auto root = std::filesystem::temp_directory_path() / "puffrun-bench-content";
    std::filesystem::create_directories(root);
    // A template of 50 objects: a root with 7 branches of 7 leaves, each with two components.
    nlohmann::json rootObject = {{"name", "Root"}, {"components", nlohmann::json::array()}};
    for (int branch = 0; branch < 7; ++branch) {
        nlohmann::json b = {{"name", "Branch" + std::to_string(branch)},
                            {"position", {branch, 0, 0}},
                            {"components", {{{"type", "Bench.Spinner"}, {"fields", {{"speed", 2}}}}}}};
        // b has no "children" key at first; indexing creates a null value, which the first
        // push_back turns into an array.
        for (int leaf = 0; leaf < 7; ++leaf)
            b["children"].push_back(
                {{"name", "Leaf" + std::to_string(leaf)},
                 {"components", {{{"type", "Bench.Spinner"}}, {{"type", "Bench.Idle"}}}}});
        rootObject["children"].push_back(b);
    }
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before a caller can load it. Opening it truncates what an earlier run left.
    std::ofstream(root / "Fifty.json") << nlohmann::json{{"template", rootObject}}.dump();
    return root;
}

// Registers both components under the names the template's JSON uses. Each benchmark here builds
// one before its engine, so the names are known before content is loaded.
struct Quiet {
    Quiet() {
        engine::RegisterType<Spinner>("Bench.Spinner");
        engine::RegisterType<Idle>("Bench.Idle");
    }
};

void BM_FrameUpdateDispatch(benchmark::State& state) {
    Quiet quiet;
    engine::Engine engine(bench::BenchConfig());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* object = engine::SceneObject::Create("Spinner");
        object->AddComponent<Spinner>();
        object->AddComponent<Idle>();  // never visited
    }
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0 / 60);  // everyone started
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = bench::AllocationCount();
        engine.RunFrame(1.0 / 60);
        allocations += bench::AllocationCount() - before;
    }
    // Items are Spinner objects, not components: with 10000 objects, one frame counts as 10000
    // items.
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_FrameUpdateDispatch)->Arg(10000);

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    Quiet quiet;
    engine::EngineConfig config = bench::BenchConfig();
    // The content root must be set before the engine is constructed from this config.
    config.contentRoot = BenchContent();
    engine::Engine engine(config);
    // Loaded once, outside the loop, so reading and parsing the file are not timed.
    auto fifty = engine.Content().Load<engine::Template>("Fifty.json");
    for (auto _ : state) {
        engine::SceneObject* copy = engine.Instantiate(*fifty);
        benchmark::DoNotOptimize(copy);
        // The copy is destroyed with the clock stopped, so only instantiation is timed and each
        // iteration starts without the previous copy.
        state.PauseTiming();
        engine.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Instantiate50ObjectTemplate);

// Never finishes by itself. The coroutine keeps a reference to ticks, not a copy, so the integer
// must outlive every resumption; the first increment comes only after the first wait.
engine::Routine EveryFrame(int& ticks) {
    while (true) {
        co_await engine::NextFrame{};
        ++ticks;
    }
}

void BM_Resume1000WaitingRoutines(benchmark::State& state) {
    Quiet quiet;
    engine::Engine engine(bench::BenchConfig());
    engine::RoutineScheduler scheduler(engine.Routines());
    int ticks = 0;
    for (int i = 0; i < 1000; ++i) scheduler.Start(EveryFrame(ticks));
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = bench::AllocationCount();
        engine.RunFrame(1.0 / 60);
        allocations += bench::AllocationCount() - before;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    // Locals are destroyed in reverse order, so ticks would go before the scheduler. Stopping here
    // ends the routines while the integer they refer to still exists.
    scheduler.StopAll();
}
BENCHMARK(BM_Resume1000WaitingRoutines);

// The bare cost of an empty frame, to read the others against.
void BM_EmptyFrame(benchmark::State& state) {
    Quiet quiet;
    engine::Engine engine(bench::BenchConfig());
    for (auto _ : state) engine.RunFrame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

// Supplies main for the benchmark program, so only one source file linked into it may contain this
// line.
BENCHMARK_MAIN();
