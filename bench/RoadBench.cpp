// One physics step of the authored road scene (three road parts, the player, the input surface),
// headless, with the player steered along the first part by a drag each step, beside the same
// scene with no input and nobody in control: the difference is what the steering step and the
// input path cost per step.
// The stand-in body keeps the physical character on the base one, as the test scene does.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/AllocationCounter.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/host/HeadlessHost.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/road/DefaultPlayerRoadMovementController.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace {

using TolvarGames::GamePlay::Road::DefaultPlayerRoadMovementController;
using TolvarGames::GamePlay::Road::PlayerRoadFollower;

void RoadSceneStep(benchmark::State& state, bool steered) {
    engine::ProcessState::ResetAll();
    engine::Log::RemoveAllSinks();
    engine::EngineConfig config;
    config.contentRoot = PUFFRUN_CONTENT_DIR;
    auto game = std::make_unique<engine::Engine>(config);
    engine::HeadlessHost host(*game);
    engine::RegisterEngineTypes();
    TolvarGames::GamePlay::RegisterGameplayTypes();
    game->LoadProjectSettings();
    game->Scenes().LoadScene("scenes/RoadTest.json");
    const double step = game->GetTime().PhysicsStepSecondsExact();
    game->RunFrame(step);
    if (steered) {
        auto* controller = game->Find("Road0")
                               ->GetTransform()
                               ->Find("Controller")
                               ->GetSceneObject()
                               ->GetComponent<DefaultPlayerRoadMovementController>();
        engine::FindFirstObjectOfType<PlayerRoadFollower>()->TakeRoadFollowerControl(*controller);
    }
    // Slow enough to stay on the first part for the whole run, and to steer to and fro.
    engine::FindFirstObjectOfType<PlayerRoadFollower>()->defaultMaxForwardSpeed = 0.001f;
    engine::PointerEventData drag;
    uint64_t steps = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        drag.delta.x = (steps++ % 100 < 50) ? 4.0f : -4.0f;
        if (steered) TolvarGames::Events::EventManager::Send(TolvarGames::Events::InputEvent::Create(drag));
        game->RunFrame(step);
    }
    state.counters["allocs/step"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps ? steps : 1);
    engine::ProcessState::ResetAll();
}

void BM_RoadSceneStepSteered(benchmark::State& state) {
    RoadSceneStep(state, true);
}
void BM_RoadSceneStepIdle(benchmark::State& state) {
    RoadSceneStep(state, false);
}
BENCHMARK(BM_RoadSceneStepSteered);
BENCHMARK(BM_RoadSceneStepIdle);

}  // namespace
