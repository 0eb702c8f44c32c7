#include "gameplay/body/inflation/BaseInflationRateAdressee.h"

#include <algorithm>
#include <cmath>

namespace TolvarGames::GamePlay::Player::Body {

namespace {
float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

float BaseInflationRateAdressee::ClampedFraction(float value) {
    return std::clamp(value * 0.01f, 0.0f, 1.0f);
}

void BaseInflationRateAdressee::UpdateInflationValue(float targetInflationRate, float inflationSpeed) {
    switch (inflationType) {
        case InflationType::exaggerated:
            StopRoutine(smoothInflationCor);
            smoothInflationCor = StartRoutine(ExaggeratedInflation(targetInflationRate, inflationSpeed));
            return;
        case InflationType::smooth:
            StopRoutine(smoothInflationCor);
            smoothInflationCor = StartRoutine(SmoothInflation(targetInflationRate, inflationSpeed));
            return;
        case InflationType::direct:
            break;
    }
    const auto step = static_cast<int32_t>(std::floor(targetInflationRate / updateInterval));
    if (step == currentUpdate) return;
    currentUpdate = step;
    UpdateInflation(updateInterval * static_cast<float>(step));
}

engine::Routine BaseInflationRateAdressee::SmoothInflation(float targetInflationRate, float inflationSpeed) {
    co_await engine::NextFrame{};
    while (std::abs(currentSmoothUpdate - targetInflationRate) > endSmoothInflationTreshold) {
        const float before = currentSmoothUpdate;
        currentSmoothUpdate = Lerp(currentSmoothUpdate, targetInflationRate, inflationSpeed);
        UpdateInflation(currentSmoothUpdate);
        // Without a wait the whole follow runs in this frame; a step that moved nothing (a speed of
        // 0, a threshold it cannot come within) would repeat for ever, so it waits a physics step.
        const int32_t waits = waitUpdate > 0 ? waitUpdate : (currentSmoothUpdate == before ? 1 : 0);
        for (int32_t i = 0; i < waits; ++i) co_await engine::NextPhysicsStep{};
    }
    currentSmoothUpdate = targetInflationRate;
    UpdateInflation(targetInflationRate);
}

engine::Routine BaseInflationRateAdressee::ExaggeratedInflation(float targetInflationRate, float inflationSpeed) {
    co_await engine::NextFrame{};
    const float start = currentSmoothUpdate;
    float overshoot;
    if (start < targetInflationRate)
        overshoot = std::clamp(targetInflationRate - start, 0.0f, 10.0f) * 10;
    else  // a loss shrinks past the new rate; the core (the head) is spared most of it
        overshoot = std::clamp(targetInflationRate - start, -5.0f, 0.0f) * (isCore ? 5.0f : 25.0f);
    const float peak = std::clamp(targetInflationRate + overshoot, -50.0f, 170.0f);

    float shown = start;
    while (std::abs(shown - peak) > endSmoothInflationTreshold * kPeakThresholds) {
        shown = Lerp(shown, peak, inflationSpeed * 0.5f);
        UpdateInflation(shown);
        co_await engine::NextPhysicsStep{};
    }
    // From here a new change starts from the new rate; during the swing it started from the old one.
    currentSmoothUpdate = targetInflationRate;
    co_await engine::NextPhysicsStep{};
    while (std::abs(shown - targetInflationRate) > endSmoothInflationTreshold) {
        shown = Lerp(shown, targetInflationRate, inflationSpeed * 0.3f);
        UpdateInflation(shown);
        co_await engine::NextPhysicsStep{};
    }
    currentSmoothUpdate = targetInflationRate;
    UpdateInflation(targetInflationRate);
}

}  // namespace TolvarGames::GamePlay::Player::Body
