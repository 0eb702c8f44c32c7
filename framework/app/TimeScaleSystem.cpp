/*
 * Slows the engine's clock at once and leaves a routine to set it back to 1.
 */
#include "framework/app/TimeScaleSystem.h"

#include "engine/core/Time.h"

namespace TolvarGames::App {

void TimeScaleSystem::SetTimeScale(float timeScale) {
    engine::Time::Get().SetTimeScale(timeScale);
}

void TimeScaleSystem::SetSlower(float slowScale, float delay) {
    // Without this stop, the earlier routine's pending reset would end the new slowdown early.
    StopRoutine(slowDownRoutine);
    SetTimeScale(slowScale);
    slowDownRoutine = StartRoutine(SlowDown(delay));
}

engine::Routine TimeScaleSystem::SlowDown(float delay) {
    // A wait in scaled time would stretch with the slowdown: 2 seconds at scale 0.5 would take 4.
    co_await engine::WaitRealSeconds{delay};
    SetTimeScale(1);
}

}  // namespace TolvarGames::App
