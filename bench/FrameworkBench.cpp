// The framework core under load: event dispatch against a bare loop over std::function, the system
// registry against one hash-map look-up, and writing and reading a full save in both formats.
#include <benchmark/benchmark.h>

#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "flow/FlowTypes.h"
#include "flow/levels/LevelSystem.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "framework/app/AppSystem.h"
#include "framework/events/EventManager.h"
#include "framework/events/SettingsEvents.h"
#include "framework/save/SaveCodec.h"

namespace {

using TolvarGames::Events::EventManager;
using TolvarGames::Events::SoundStatusChangedEvent;

// Counts only events whose status is true. The benchmarks here send true, so each delivery adds
// one and the handler has a visible effect.
struct Counter {
    long count = 0;
    void OnSound(const SoundStatusChangedEvent& event) { count += event.SoundStatus() ? 1 : 0; }
};

// Times one Send to a varying number of handlers. The bus is reached through static calls, so
// process state is reset before registering and again at the end, while the counters that the
// handlers point to are still alive.
void BM_EventManagerSend(benchmark::State& state) {
    engine::ProcessState::ResetAll();
    // Sized in full before registration: growing the vector later would move its elements and
    // leave the registered pointers dangling.
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    for (auto& counter : counters) EventManager::RegisterHandler<&Counter::OnSound>(&counter);
    for (auto _ : state) {
        EventManager::Send(SoundStatusChangedEvent::Create(true));
        // Makes the compiler treat memory as read and written here, so the counter updates cannot
        // be dropped or merged across iterations.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.front().count);
    engine::ProcessState::ResetAll();
}
// One, four and sixteen handlers let the fixed cost of a send be told apart from the cost per
// handler.
BENCHMARK(BM_EventManagerSend)->Arg(1)->Arg(4)->Arg(16);

// The same with engine components as targets, as systems and gameplay components register: the bus
// holds such targets weakly and checks each is alive before calling it.
struct CountingComponent : engine::Component {
    long count = 0;
    void OnSound(const SoundStatusChangedEvent& event) { count += event.SoundStatus() ? 1 : 0; }
};

void BM_EventManagerSendToComponents(benchmark::State& state) {
    engine::ProcessState::ResetAll();
    std::vector<std::unique_ptr<CountingComponent>> targets;
    // Each component has its own heap allocation, so its address stays the same while the vector
    // grows. They belong to no scene object, and no engine is created for this benchmark.
    for (int i = 0; i < state.range(0); ++i) targets.push_back(std::make_unique<CountingComponent>());
    for (auto& target : targets) EventManager::RegisterHandler<&CountingComponent::OnSound>(target.get());
    for (auto _ : state) {
        EventManager::Send(SoundStatusChangedEvent::Create(true));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(targets.front()->count);
    engine::ProcessState::ResetAll();
}
BENCHMARK(BM_EventManagerSendToComponents)->Arg(1)->Arg(4)->Arg(16);

// Handlers bound with the method as a run-time value (the form that takes any method pointer).
void BM_EventManagerSendRuntimeBound(benchmark::State& state) {
    engine::ProcessState::ResetAll();
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    // Only the registration differs from BM_EventManagerSend; the counters, event and loop are the
    // same, so the two results compare the binding forms.
    for (auto& counter : counters) EventManager::RegisterHandler(&counter, &Counter::OnSound);
    for (auto _ : state) {
        EventManager::Send(SoundStatusChangedEvent::Create(true));
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.front().count);
    engine::ProcessState::ResetAll();
}
BENCHMARK(BM_EventManagerSendRuntimeBound)->Arg(1)->Arg(4)->Arg(16);

// The same calls through the plainest alternative: a vector of std::function, walked backwards.
void BM_BareFunctionLoop(benchmark::State& state) {
    std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(const SoundStatusChangedEvent&)>> handlers;
    // Each lambda holds a reference to its counter, which stays valid because counters is not
    // resized after this point.
    for (auto& counter : counters)
        handlers.emplace_back([&counter](const SoundStatusChangedEvent& event) { counter.OnSound(event); });
    for (auto _ : state) {
        // The event is built inside the loop, as in the Send benchmarks, so its cost falls on both
        // sides of the comparison.
        const SoundStatusChangedEvent event = SoundStatusChangedEvent::Create(true);
        // The test compares before decrementing, which suits an unsigned index: with 4 handlers it
        // visits 3, 2, 1, 0 and then stops, and with none the body never runs.
        for (size_t i = handlers.size(); i-- > 0;) handlers[i](event);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.front().count);
}
BENCHMARK(BM_BareFunctionLoop)->Arg(1)->Arg(4)->Arg(16);

// A quiet engine with the save system, the game state system and the level system registered.
struct FrameworkWorld {
    // The data directory is emptied before the engine is built, so saves from an earlier run
    // cannot affect this one. A directory that does not exist is not an error for remove_all. The
    // level system is requested only once the engine exists.
    FrameworkWorld() {
        engine::EngineConfig config = bench::BenchConfig();
        TolvarGames::GameStates::RegisterFlowTypes();
        std::filesystem::remove_all(config.dataDirectory);
        engine = std::make_unique<engine::Engine>(config);
        levels = TolvarGames::Core::Tolvar::GetSystem<TolvarGames::Levels::LevelSystem>();
    }
    ~FrameworkWorld() {
        // Destroyed explicitly so that the engine is gone before process state is reset; as a
        // member it would otherwise be destroyed after this body.
        engine.reset();
        engine::ProcessState::ResetAll();
    }
    std::unique_ptr<engine::Engine> engine;
    TolvarGames::Levels::LevelSystem* levels = nullptr;
};

void BM_TolvarGetSystem(benchmark::State& state) {
    FrameworkWorld world;
    for (auto _ : state)
        benchmark::DoNotOptimize(TolvarGames::Core::Tolvar::GetSystem<TolvarGames::Levels::LevelSystem>());
}
BENCHMARK(BM_TolvarGetSystem);

void BM_UnorderedMapLookup(benchmark::State& state) {
    // Supplies the real level system pointer for the map, and runs the look-up under the same
    // set-up as BM_TolvarGetSystem.
    FrameworkWorld world;
    // As many entries as the registry holds, keyed the same way.
    std::unordered_map<std::type_index, void*> map{{typeid(TolvarGames::Levels::LevelSystem), world.levels},
                                                   {typeid(TolvarGames::Save::SaveSystem), nullptr},
                                                   {typeid(TolvarGames::App::AppSystem), nullptr}};
    // The key was inserted above and the map does not change, so find never returns end and its
    // result can be dereferenced unchecked.
    for (auto _ : state) benchmark::DoNotOptimize(map.find(typeid(TolvarGames::Levels::LevelSystem))->second);
}
BENCHMARK(BM_UnorderedMapLookup);

// Every key of the game's key table, with the values a player has after a while.
TolvarGames::Save::SaveData FullSave() {
    using nlohmann::json;
    TolvarGames::Save::SaveData data;
    data["Tolvar.Level.CurrentLevelNumber"] = 12;
    data["Tolvar.Level.HighestLevelNumber"] = 57;
    data["Tolvar.Game.GamesStarted"] = 140;
    data["Tolvar.Game.GamesWon"] = 56;
    data["Tolvar.Game.GamesFailed"] = 84;
    data["Tolvar.Game.IsNewUser"] = false;
    // The explicit array keeps this value a list although it has a single entry.
    data["Tolvar.Game.History"] = json::array({"TolvarGames.GameStates.GameWonState"});
    data["Tolvar.Sound.IsSoundEnabled"] = true;
    data["Tolvar.Music.IsMusicEnabled"] = false;
    data["Tolvar.Vibration.IsVibrationEnabled"] = true;
    data["Tolvar.Score.Scores"] = {{"FinalScore", 1250.5}, {"BestScore", 3999.25}};
    // Written with a decimal point so the amounts are stored as floating-point numbers, unlike the
    // integer counters above.
    data["Tolvar.Currency.Coins"] = 15320.0;
    data["Tolvar.Currency.Gems"] = 42.0;
    return data;
}

// The argument is cast straight to SaveFormat, so the numbers passed at registration must be
// values of that enum. The data is built once, outside the timing.
void BM_SaveWrite(benchmark::State& state) {
    const auto format = static_cast<TolvarGames::Save::SaveFormat>(state.range(0));
    const auto data = FullSave();
    size_t bytes = 0;
    for (auto _ : state) {
        // The string is created and released in every iteration, so its memory handling is part of
        // the measured time.
        std::string out = TolvarGames::Save::SaveCodec::Serialize(data, format);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetLabel(format == TolvarGames::Save::SaveFormat::JSON ? "JSON" : "Binary");
}
BENCHMARK(BM_SaveWrite)->Arg(1)->Arg(0);

void BM_SaveRead(benchmark::State& state) {
    const auto format = static_cast<TolvarGames::Save::SaveFormat>(state.range(0));
    // The input is produced once, untimed, by the same codec and in the same format as the read,
    // so writing does not count.
    const std::string bytes = TolvarGames::Save::SaveCodec::Serialize(FullSave(), format);
    std::string error;
    for (auto _ : state) {
        // The parsed data is destroyed at the end of each iteration, so releasing it is timed
        // along with parsing.
        auto data = TolvarGames::Save::SaveCodec::Deserialize(bytes, format, error);
        benchmark::DoNotOptimize(data);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.SetLabel(format == TolvarGames::Save::SaveFormat::JSON ? "JSON" : "Binary");
}
BENCHMARK(BM_SaveRead)->Arg(1)->Arg(0);

}  // namespace
