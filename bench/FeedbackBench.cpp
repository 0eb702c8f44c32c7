// The won screen drawn off-screen at 540x960 with the game's own content while feedback runs: one
// iteration starts a burst and plays 48 frames (0.8 s) of it. A burst is a flight of 10 coins into
// the coin panel plus two text badges, or the two badges alone. A badge lives 1.5 s, so four are up
// at a time; three warm-up bursts fill the badge pool and warm the tween capacity and the atlas.
//
// `allocs/frame` counts every malloc of the timed frames. After them, two more bursts are played
// with each allocation's stack looked at: `driver/frame` is what the GL driver allocated (its own
// libraries on the stack), `ours/frame` the rest, both as the median over those frames; `oursMax`
// is the most of ours in one frame. The same frames run headless too (no window, no renderer), where
// every allocation is ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/GameTypes.h"
#include "app/LevelLoading.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchEngine.h"
#include "economy/currency/CurrencySystem.h"
#include "engine/core/Engine.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HeadlessHost.h"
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
constexpr int kSplitBursts = 2;

// kNothing: the same frames with no burst, for the base line.
enum Burst { kCoinsAndBadges, kBadgesOnly, kNothing };
enum Host { kWindow, kHeadless };

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_FeedbackBurst(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    puffrun::RegisterGameTypes();
    engine::Engine engine(bench::BenchConfig());
    const bool window = state.range(1) == kWindow;
    std::unique_ptr<engine::DesktopHost> desktop;
    std::unique_ptr<engine::HeadlessHost> headless;
    if (window) {
        desktop = std::make_unique<engine::DesktopHost>(engine);
        std::string error;
        engine::DesktopOptions options;
        options.width = 540;
        options.height = 960;
        options.vsync = false;
        if (!desktop->Open(options, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    } else {
        headless = std::make_unique<engine::HeadlessHost>(engine, 1.0 / 60.0);
    }
    engine.LoadProjectSettings();
    engine.Scenes().LoadScene("scenes/Init.json");
    engine.Scenes().LoadScene("scenes/Permanent.json", engine::LoadSceneMode::Additive);
    puffrun::OpenLevel(engine, "levels/demo.json");
    auto* states = Tolvar::FindSystem<GameStateSystem>();
    // Each frame's allocations, ours and the driver's, while the split is on.
    std::vector<double> ours, driver;
    bool split = false;
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const uint64_t all = bench::AllocationCount(), byDriver = bench::DriverAllocationCount();
            if (window)
                desktop->Step(1.0 / 60.0);
            else
                headless->Step();
            if (!split) continue;
            const uint64_t driverNow = bench::DriverAllocationCount() - byDriver;
            driver.push_back(static_cast<double>(driverNow));
            ours.push_back(static_cast<double>(bench::AllocationCount() - all - driverNow));
        }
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

    // Untimed: whose allocations they are. PUFFRUN_TRACE_ALLOCATIONS=1 prints the stacks of ours.
    ours.reserve(kSplitBursts * kFramesPerBurst);
    driver.reserve(kSplitBursts * kFramesPerBurst);
    split = true;
    bench::SplitDriverAllocations(true);
    bench::TraceAllocations(true);
    for (int i = 0; i < kSplitBursts; ++i) burst();
    bench::TraceAllocations(false);
    bench::SplitDriverAllocations(false);
    split = false;
    state.counters["ours/frame"] = Median(ours);
    state.counters["oursMax"] = *std::max_element(ours.begin(), ours.end());
    state.counters["driver/frame"] = Median(driver);
    if (window)
        desktop->End();
    else
        headless->End();
}
BENCHMARK(BM_FeedbackBurst)
    ->ArgNames({"burst", "headless"})
    ->ArgsProduct({{kCoinsAndBadges, kBadgesOnly, kNothing}, {kWindow, kHeadless}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
