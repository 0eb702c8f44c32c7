// The won screen drawn off-screen at 540x960 with the game's own content while feedback runs: one
// iteration starts a burst and plays 48 frames (0.8 s) of it. A burst is a flight of 10 coins into
// the coin panel plus two text badges, or the two badges alone. A badge lives 1.5 s, so four are up
// at a time; three warm-up bursts fill the badge pool and warm the tween capacity and the atlas.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/GameTypes.h"
#include "app/LevelLoading.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "economy/currency/CurrencySystem.h"
#include "engine/core/Engine.h"
#include "engine/host/DesktopHost.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "ui/feedback/FeedbackSystem.h"
#include "ui/feedback/IFeedbackExtentions.h"
#include "ui/feedback/TextFeedback.h"
#include "ui/tutorials/SwipeHandTutorial.h"
#include "ui/tutorials/TutorialSystem.h"
#include "ui/windows/IWindowExtentions.h"

namespace {

using namespace TolvarGames::GameStates;
using TolvarGames::Core::Tolvar;

constexpr int kFramesPerBurst = 48;

// kNothing: the same frames with no burst, for the base line.
enum Burst { kCoinsAndBadges, kBadgesOnly, kNothing };

void BM_FeedbackBurst(benchmark::State& state) {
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
    engine.Scenes().LoadScene("scenes/Permanent.json", engine::LoadSceneMode::Additive);
    puffrun::OpenLevel(engine, "levels/demo.json");
    auto* states = Tolvar::FindSystem<GameStateSystem>();
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) desktop.Step(1.0 / 60.0);
    };
    step(5);
    states->MoveToStateInstantly(typeid(GameReadyState));
    step(5);
    states->StartGame();
    step(5);
    states->WinGame();
    Tolvar::FindSystem<TolvarGames::Windows::Tutorial::TutorialSystem>()
        ->Hide<TolvarGames::Windows::Tutorial::SwipeHandTutorial>();
    step(150);  // the win's own award and badge are over

    auto coin = Tolvar::FindSystem<TolvarGames::Currency::CurrencySystem>()->GetCurrency("Coin");
    auto* feedbacks = Tolvar::FindSystem<TolvarGames::Windows::Feedback::FeedbackSystem>();
    const bool coins = state.range(0) == kCoinsAndBadges;
    const bool badges = state.range(0) != kNothing;
    auto burst = [&] {
        if (coins) coin->AddCurrency(10, engine::Vec2(0, 1), {});
        for (float x : {-150.0f, 150.0f}) {
            if (!badges) break;
            auto* badge = feedbacks->Create<TolvarGames::Windows::Feedback::TextFeedback>();
            badge->SetText("Max!");
            badge->AppearPosition(engine::Vec3(270 + x, 480, 0));
            TolvarGames::Windows::IWindowExtentions::Show(badge);
        }
        step(kFramesPerBurst);
    };
    for (int i = 0; i < 3; ++i) burst();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) burst();
    state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                     static_cast<double>(state.iterations() * kFramesPerBurst);
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kFramesPerBurst),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    desktop.End();
}
BENCHMARK(BM_FeedbackBurst)->ArgName("burst")->DenseRange(kCoinsAndBadges, kNothing)->Unit(benchmark::kMillisecond);

}  // namespace
