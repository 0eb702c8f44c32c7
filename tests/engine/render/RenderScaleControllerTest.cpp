// The dynamic resolution's choice of scale, driven by frame-time sequences: a load that scales with
// the pixels drawn (and a part that does not), held or changing, and the scale it settles at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderScaleController.h"

namespace {

using engine::RenderScaleController;

constexpr double kBudget = 1.0 / 60.0;

struct ScaleRun {
    float scale = 1;
    int changes = 0;
    int shortestStay = 1 << 30;  // fewest frames between two changes
};

// Frame `i`'s time at `scale`, from the load; the time reaches the controller `delay` frames late,
// as a frame's time does once the rasteriser is done with it.
ScaleRun Drive(RenderScaleController& controller, int frames, const std::function<double(int, float)>& load,
          int delay = 2) {
    ScaleRun run;
    std::vector<std::pair<double, float>> pending;
    int lastChange = 0;
    for (int i = 0; i < frames; ++i) {
        const float scale = controller.Scale();
        pending.emplace_back(load(i, scale), scale);
        if (static_cast<int>(pending.size()) > delay) {
            controller.AddFrame(pending.front().first, pending.front().second);
            pending.erase(pending.begin());
        }
        if (controller.Scale() != scale) {
            if (run.changes > 0) run.shortestStay = std::min(run.shortestStay, i - lastChange);
            ++run.changes;
            lastChange = i;
        }
    }
    run.scale = controller.Scale();
    return run;
}

// Cost in budgets: `fixed` whatever the scale, `pixels` at full scale, shrinking with the pixels.
std::function<double(int, float)> Load(double fixed, double pixels) {
    return [=](int, float scale) { return (fixed + pixels * scale * scale) * kBudget; };
}

TEST(RenderScaleControllerTest, SettlesAtTheLargestScaleTheLoadAllows) {
    struct Case {
        std::string name;
        double fixed, pixels;
        float settled;
        int changes;
    };
    const Case cases[] = {
        {"light: stays full", 0.1, 0.6, 1.0f, 0},
        {"just within the budget: stays full", 0.0, 0.99, 1.0f, 0},
        {"just over: one step down, and stays", 0.0, 1.05, 0.875f, 1},
        {"1.6 budgets: where 0.75 fits", 0.1, 1.5, 0.75f, 2},
        {"far too heavy: bounded at 0.5", 0.5, 3.0, 0.5f, 4},
        {"the fixed part alone misses: still bounded", 1.2, 0.5, 0.5f, 4},
    };
    for (const Case& c : cases) {
        RenderScaleController controller(kBudget);
        const ScaleRun run = Drive(controller, 3000, Load(c.fixed, c.pixels));
        EXPECT_EQ(run.scale, c.settled) << c.name;
        EXPECT_EQ(run.changes, c.changes) << c.name;
    }
}

TEST(RenderScaleControllerTest, LowersAfterEnoughMissesAndRaisesAfterAWhileWithHeadroom) {
    struct Case {
        std::string name;
        std::function<double(int, float)> load;
        int frames;
        float scale;
    };
    // Misses among frames that fit: every third frame misses, so the window of 30 holds 10.
    const auto everyThird = [](int i, float) { return (i % 3 == 0 ? 1.2 : 0.5) * kBudget; };
    const auto everyFourth = [](int i, float) { return (i % 4 == 0 ? 1.2 : 0.5) * kBudget; };
    // Heavy for a second, then light: down, and back up only after a while in a row.
    const auto spike = [](int i, float scale) { return (i < 60 ? 3.0 : 0.3) * scale * scale * kBudget; };
    const Case cases[] = {
        {"a miss in three lowers", everyThird, 35, 0.875f},
        {"a miss in four does not", everyFourth, 600, 1.0f},
        {"a spike: down within half a second", spike, 60, 0.5f},
        {"then not up before the while has passed", spike, 60 + 100, 0.5f},
        {"then up a step per while", spike, 60 + 2 * 125, 0.75f},
        {"and back at full", spike, 60 + 4 * 125 + 10, 1.0f},
    };
    for (const Case& c : cases) {
        RenderScaleController controller(kBudget);
        EXPECT_EQ(Drive(controller, c.frames, c.load).scale, c.scale) << c.name;
    }
}

TEST(RenderScaleControllerTest, NeverChangesFromFrameToFrame) {
    // A load swinging across the budget every few frames, and one that is heavy and light in turns.
    const std::function<double(int, float)> loads[] = {
        [](int i, float scale) { return (i % 6 < 3 ? 1.3 : 0.4) * scale * scale * kBudget; },
        [](int i, float scale) { return ((i / 200) % 2 ? 1.4 : 0.3) * scale * scale * kBudget; },
    };
    for (const auto& load : loads) {
        RenderScaleController controller(kBudget);
        const ScaleRun run = Drive(controller, 5000, load);
        EXPECT_GE(run.shortestStay, RenderScaleController::kLowerMisses);
    }
}

TEST(RenderScaleControllerTest, AStepUpThatDoesNotHoldWaitsLongerBeforeTheNext) {
    // Light enough at 0.875 to go up, over the budget at full scale: each try up is taken back.
    RenderScaleController controller(kBudget);
    const auto edge = [](int, float scale) { return scale == 1.0f ? 1.1 * kBudget : 0.5 * kBudget; };
    const ScaleRun run = Drive(controller, 20 * RenderScaleController::kRaiseFrames, edge);
    // Down at once, then tries after 120, 240, 480, 960, 960... frames at 0.875, each taken back.
    EXPECT_EQ(run.scale, 0.875f);
    EXPECT_LE(run.changes, 1 + 2 * 5);
    EXPECT_GE(run.changes, 1 + 2 * 3);
}

TEST(RenderScaleControllerTest, TimesOfFramesDrawnAtAnotherScaleAreLeftOut) {
    RenderScaleController controller(kBudget);
    for (int i = 0; i < 100; ++i) controller.AddFrame(2 * kBudget, 0.5f);
    EXPECT_EQ(controller.Scale(), 1.0f);
    for (int i = 0; i < RenderScaleController::kLowerMisses; ++i) controller.AddFrame(2 * kBudget, 1.0f);
    EXPECT_EQ(controller.Scale(), 0.875f);
    // Late times of the full-scale frames still in flight do not lower it again.
    for (int i = 0; i < 100; ++i) controller.AddFrame(2 * kBudget, 1.0f);
    EXPECT_EQ(controller.Scale(), 0.875f);
}

}  // namespace
