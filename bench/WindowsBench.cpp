// A screen up and idle, drawn off-screen at 540x960: the game's own content (initial and permanent
// scenes, the game scene with the demo level), the game state moved to the screen's state, warmed
// until every appear, fade and wobble has ended; one iteration is one frame. The ready state's
// swipe tutorial keeps looping its hand, so it measures a tween loop that never ends.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/GameTypes.h"
#include "flow/scenes/SceneSystem.h"
#include "app/LevelLoading.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/host/DesktopHost.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "ui/tutorials/SwipeHandTutorial.h"
#include "ui/tutorials/TutorialSystem.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/WindowSystem.h"

namespace {

using namespace TolvarGames::GameStates;

// kNoUi: the same frame without the permanent scene, for the base line.
enum Screen { kMainMenu, kReadyWithTutorial, kInGame, kWon, kFailed, kCover, kNoUi };

void BM_ScreenIdleFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    puffrun::RegisterGameTypes();
    engine::Engine engine(bench::BenchConfig());
    engine::DesktopHost desktop(engine);
    std::string error;
    engine::DesktopOptions options;
    options.width = 540;
    options.height = 960;
    options.vsync = false;
    if (!desktop.Open(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine.LoadProjectSettings();
    engine.Scenes().LoadScene("scenes/Init.json");
    // The systems without the scene system, which would open the permanent scene and the first
    // catalogue level by itself: this benchmark places what each case shows.
    engine.DestroyImmediate(engine::FindFirstObjectOfType<TolvarGames::Scenes::SceneSystem>()->GetSceneObject());
    const auto screen = static_cast<Screen>(state.range(0));
    if (screen != kNoUi) engine.Scenes().LoadScene("scenes/Permanent.json", engine::LoadSceneMode::Additive);
    puffrun::OpenLevel(engine, "levels/demo.json");
    auto* states = TolvarGames::Core::Tolvar::FindSystem<GameStateSystem>();
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) desktop.Step(1.0 / 60.0);
    };
    step(5);
    if (screen != kMainMenu) states->MoveToStateInstantly(typeid(GameReadyState));
    if (screen == kMainMenu) {
        states->MoveToStateInstantly(typeid(GameReadyState));
        step(5);
        states->MoveToStateInstantly(typeid(GameInitialState));
    }
    if (screen == kInGame || screen == kWon || screen == kFailed) {
        step(5);
        states->StartGame();
    }
    if (screen == kWon || screen == kFailed) {
        step(5);
        screen == kWon ? states->WinGame() : states->FailGame();
    }
    if (screen != kReadyWithTutorial && screen != kNoUi)  // the tutorial goes: only its own case keeps it
        TolvarGames::Core::Tolvar::FindSystem<TolvarGames::Windows::Tutorial::TutorialSystem>()
            ->Hide<TolvarGames::Windows::Tutorial::SwipeHandTutorial>();
    if (screen == kCover) {
        auto* windows = TolvarGames::Core::Tolvar::FindSystem<TolvarGames::Windows::WindowSystem>();
        windows->ForceGet<TolvarGames::Windows::LoadingWindow>()->Appear();
    }
    step(150);  // appears, fades and the wobble are over; atlas, glyphs and buffers are warm
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) desktop.Step(1.0 / 60.0);
    state.counters["allocs/frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    desktop.End();
}
BENCHMARK(BM_ScreenIdleFrame)
    ->ArgName("screen")
    ->DenseRange(kMainMenu, kNoUi)
    ->Unit(benchmark::kMillisecond);

}  // namespace
