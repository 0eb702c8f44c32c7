#pragma once
// Sets the engine's time scale, optionally for a limited span of real time.
#include "engine/core/Routine.h"
#include "framework/BaseSystem.h"

namespace TolvarGames::App {

class TimeScaleSystem final : public Core::BaseSystem<TimeScaleSystem> {
public:
    void SetTimeScale(float timeScale);
    // Scale `slowScale` now, back to 1 after `delay` seconds of real time; a later call replaces an
    // earlier one, so only the last call's delay counts.
    void SetSlower(float slowScale, float delay);

private:
    engine::Routine SlowDown(float delay);
    engine::RoutineHandle slowDownRoutine;
};

}  // namespace TolvarGames::App
