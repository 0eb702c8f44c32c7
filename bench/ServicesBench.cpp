// Engine services under load: tweens per frame, spline evaluation and projection, pooled spawning.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/pool/ObjectPools.h"
#include "engine/spline/SplinePath.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"

namespace {

// Builds the engine configuration for the cases that need an engine and rewrites the template file
// on each call, so a case can load Effect.json without depending on another case having run first.
engine::EngineConfig ServicesConfig() {
    engine::EngineConfig config = bench::BenchConfig();
    config.contentRoot = std::filesystem::temp_directory_path() / "puffrun-bench-services";
    // The directory has to exist before the stream opens, because an output stream does not create
    // directories and would fail without a message. The stream is a temporary, so the file is
    // flushed and closed before the configuration is returned.
    std::filesystem::create_directories(config.contentRoot);
    // A small effect: a root with three children.
    std::ofstream(config.contentRoot / "Effect.json")
        << R"({"template": {"name": "Effect", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}})";
    return config;
}

// 250 running tweens (half on transforms: position, scale, rotation) and 100 looping sequences of two
// members each, advanced by whole frames.
void BM_Tweens250And100SequencesFrame(benchmark::State& state) {
    engine::Engine engine(ServicesConfig());
    auto& tweens = engine.Service<engine::TweenEngine>();
    tweens.SetCapacity(250, 100);
    // The tweens keep references to these elements, so the vector must not grow or be reassigned
    // while they run. Indices 0 to 324 are used.
    std::vector<float> values(450, 0);
    for (int i = 0; i < 125; ++i) {
        auto* object = engine::SceneObject::Create("Tweened");
        auto& t = *object->GetTransform();
        // The remainder splits the 125 objects into 42 moves, 42 scales and 41 rotations. At 1/60
        // s a frame the 1.5 s move spans 90 frames, so without looping the load would run out
        // during a longer measurement.
        if (i % 3 == 0)
            engine::TransformTweens::MoveTo(t, engine::Vec3(5, 1, 2), 1.5f)
                .SetLoops(-1, engine::LoopType::Yoyo);
        if (i % 3 == 1) engine::TransformTweens::ScaleTo(t, 2, 0.7f).SetLoops(-1, engine::LoopType::Yoyo);
        if (i % 3 == 2)
            engine::TransformTweens::RotateTo(t, engine::Vec3(0, 170, 0), 1.1f)
                .SetLoops(-1, engine::LoopType::Restart);
    }
    // Capturing v by reference binds the lambdas to the vector element itself, not to the
    // parameter, so they stay valid after this helper returns.
    auto floatTween = [&](float& v, float duration) -> engine::ValueTween<float>& {
        return tweens.To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, 1, duration);
    };
    for (int i = 0; i < 125; ++i)
        floatTween(values[static_cast<size_t>(i)], 0.9f)
            .SetEase(engine::Ease::OutBack)
            .SetLoops(-1, engine::LoopType::Yoyo);
    // Sequence 0 takes elements 125 and 126, sequence 99 takes 323 and 324. None overlaps the
    // single tweens on 0 to 124, so no two tweens write the same value.
    for (int i = 0; i < 100; ++i) {
        auto& sequence = tweens.NewSequence();
        sequence.Append(floatTween(values[static_cast<size_t>(125 + 2 * i)], 0.4f))
            .Join(floatTween(values[static_cast<size_t>(126 + 2 * i)], 0.2f).SetEase(engine::Ease::InOutSine))
            .AppendInterval(0.1f)
            .SetLoops(-1, engine::LoopType::Restart);
    }
    // These frames run before the timed loop, so what the first updates allocate stays out of
    // allocs/frame.
    for (int i = 0; i < 10; ++i) engine.RunFrame(1.0 / 60);
    uint64_t allocations = 0;
    for (auto _ : state) {
        uint64_t before = bench::AllocationCount();
        engine.RunFrame(1.0 / 60);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    // Read after the loop, so both counts show the load at the end of the measurement.
    state.counters["tweens"] = tweens.TweenCount();
    state.counters["sequences"] = tweens.SequenceCount();
}
BENCHMARK(BM_Tweens250And100SequencesFrame);

std::vector<engine::Vec3> FiftyPoints() {
    std::vector<engine::Vec3> points;
    for (int i = 0; i < 50; ++i) {
        float z = static_cast<float>(i) * 4;
        points.emplace_back(6 * std::sin(z * 0.08f), 0.05f * z, z);
    }
    return points;
}

void BM_SplineEvaluate50Points(benchmark::State& state) {
    engine::SplinePath path(FiftyPoints(), false);
    double fraction = 0;
    for (auto _ : state) {
        fraction += 0.0007317;
        // Subtracting 1 keeps the remainder: the 1367th step reaches about 1.00023 and wraps to
        // 0.00023, so the next pass samples slightly different places.
        if (fraction > 1) fraction -= 1;
        benchmark::DoNotOptimize(path.Evaluate(fraction));
    }
}
BENCHMARK(BM_SplineEvaluate50Points);

void BM_SplineProject50Points(benchmark::State& state) {
    engine::SplinePath path(FiftyPoints(), false);
    // Points beside the road, all along it.
    std::vector<engine::Vec3> points;
    // Dividing by 999.0 makes the samples run from 0 to 1 with both ends included. They are
    // prepared here so that the timed loop measures projection alone.
    for (int i = 0; i < 1000; ++i) {
        engine::SplineSample s = path.Evaluate(i / 999.0);
        points.push_back(s.position + s.right * 1.2f);
    }
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.Project(points[next]));
        next = (next + 1) % points.size();
    }
}
BENCHMARK(BM_SplineProject50Points);

// Spawn and despawn from a warm pool, against instantiating and destroying the same template.
void BM_PoolSpawnDespawnWarm(benchmark::State& state) {
    engine::Engine engine(ServicesConfig());
    auto effect = engine.Content().Load<engine::Template>("Effect.json");
    auto& pools = engine.Service<engine::ObjectPools>();
    auto* parent = engine::SceneObject::Create("Parent");
    // The loop returns each instance before it asks for the next, so at most one is out at a time
    // and four prewarmed ones are enough.
    pools.Prewarm(effect, 4);
    for (auto _ : state) {
        engine::SceneObject* instance = pools.Spawn(effect, parent, false);
        benchmark::DoNotOptimize(instance);
        pools.Despawn(instance);
    }
}
BENCHMARK(BM_PoolSpawnDespawnWarm);

void BM_InstantiateDestroyUnpooled(benchmark::State& state) {
    engine::Engine engine(ServicesConfig());
    auto effect = engine.Content().Load<engine::Template>("Effect.json");
    auto* parent = engine::SceneObject::Create("Parent");
    for (auto _ : state) {
        engine::SceneObject* instance = engine.Instantiate(*effect, parent, false);
        benchmark::DoNotOptimize(instance);
        // No frame runs in this loop, so the instance is destroyed within its own iteration and
        // the parent does not gather children as the count rises.
        engine.DestroyImmediate(instance);
    }
}
BENCHMARK(BM_InstantiateDestroyUnpooled);

}  // namespace
