// The cameras under load: a physics step with the level camera following a moving target against
// the same step without it, and the main-to-UI point conversion against the two camera projections
// it is made of.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "cameras/CameraManager.h"
#include "cameras/CameraSystem.h"
#include "cameras/CameraTypes.h"
#include "cameras/LevelCameraController.h"
#include "engine/content/EngineTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "framework/FrameworkTypes.h"
#include "framework/Tolvar.h"

namespace {

using engine::Vec3;

// A quiet engine with a main camera, a UI camera and a target; optionally the level camera rig.
struct CameraWorld {
    // Process-wide state is reset first and the types registered before the engine is built; the
    // cameras, target and rig are then made with that engine in place. Both variants get the same
    // cameras and target, so the rig is the one difference between them.
    explicit CameraWorld(bool withRig) {
        engine::ProcessState::ResetAll();
        engine::Log::RemoveAllSinks();
        engine::RegisterEngineTypes();
        TolvarGames::Core::RegisterFrameworkTypes();
        TolvarGames::Cameras::RegisterCameraTypes();
        engine = std::make_unique<engine::Engine>(bench::BenchConfig());
        engine->GetApplication().SetScreenSize(540, 960);
        auto* main = engine::SceneObject::Create("Main");
        main->SetTag("MAINCamera");
        mainCamera = main->AddComponent<engine::Camera>();
        auto* ui = engine::SceneObject::Create("UI");
        ui->SetTag("UICamera");
        ui->GetTransform()->SetPosition(Vec3(0, 1000, 0));
        ui->AddComponent<engine::Camera>();
        target = engine::SceneObject::Create("Target")->GetTransform();
        if (withRig) {
            auto* rig = engine::SceneObject::Create("Rig");
            // The rig stays inactive while its parts are added, so the controller becomes active
            // with its target, offsets and smoothness already set.
            rig->SetActive(false);
            rig->AddComponent<TolvarGames::Cameras::CameraManager>();
            auto* controller = rig->AddComponent<TolvarGames::Cameras::LevelCameraController>();
            controller->targetTransform = target;
            controller->positionOffset = Vec3(0, 6, -9);
            controller->lookAtTargetOffset = Vec3(0, 1, 6);
            controller->smoothness = Vec3(0.08f, 0.1f, 0.3f);
            rig->SetActive(true);
        }
        // Five untimed steps keep start-up work out of the measurements; they leave the target at
        // about z = 0.5.
        for (int i = 0; i < 5; ++i) Step();
    }
    // The engine has to go before the process state is reset. Left to the member's own
    // destruction, it would outlive this body and be torn down after ResetAll.
    ~CameraWorld() {
        engine.reset();
        engine::ProcessState::ResetAll();
    }
    // The target moves before the frame runs, so that frame sees the new position. The frame lasts
    // exactly the engine's physics step, to pair each call with one step.
    void Step() {
        z += 0.1f;
        target->SetPosition(Vec3(0, 0, z));
        engine->RunFrame(engine->GetTime().PhysicsStepSecondsExact());
    }
    std::unique_ptr<engine::Engine> engine;
    engine::Camera* mainCamera = nullptr;
    engine::Transform* target = nullptr;
    float z = 0;
};

// World set-up happens outside the timed loop, and the allocation count is read on both sides of
// Step, so only the step itself is charged.
void RunSteps(benchmark::State& state, bool withRig) {
    CameraWorld world(withRig);
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        world.Step();
        allocations += bench::AllocationCount() - before;
    }
    // The cast keeps the fraction: 3 allocations over 2 iterations give 1.5, not 1.
    state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}

void BM_CamerasPhysicsStepWithoutLevelCamera(benchmark::State& state) {
    RunSteps(state, false);
}
BENCHMARK(BM_CamerasPhysicsStepWithoutLevelCamera);

void BM_CamerasPhysicsStepWithLevelCamera(benchmark::State& state) {
    RunSteps(state, true);
}
BENCHMARK(BM_CamerasPhysicsStepWithLevelCamera);

void BM_CamerasMainToUIPoint(benchmark::State& state) {
    CameraWorld world(false);
    auto* cameras = TolvarGames::Core::Tolvar::GetSystem<TolvarGames::Cameras::CameraSystem>();
    Vec3 point(1, 0, 10);
    for (auto _ : state) {
        // x flips between -1 and 1, so consecutive calls never get the same input.
        point.x = -point.x;
        benchmark::DoNotOptimize(cameras->FromMainWorldPointToUIWorldPoint(point));
    }
}
BENCHMARK(BM_CamerasMainToUIPoint);

// The conversion's own work without the look-ups: project, then unproject.
void BM_CamerasBareProjectUnproject(benchmark::State& state) {
    CameraWorld world(false);
    auto* cameras = TolvarGames::Core::Tolvar::GetSystem<TolvarGames::Cameras::CameraSystem>();
    // Both cameras are fetched once, before timing, which leaves only the two projections inside
    // the loop.
    engine::Camera* main = cameras->MainCamera();
    engine::Camera* ui = cameras->UICamera();
    Vec3 point(1, 0, 10);
    for (auto _ : state) {
        point.x = -point.x;
        benchmark::DoNotOptimize(ui->ScreenToWorldPoint(main->WorldToScreenPoint(point)));
    }
}
BENCHMARK(BM_CamerasBareProjectUnproject);

}  // namespace
