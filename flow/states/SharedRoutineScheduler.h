#pragma once
// The free-standing routine scheduler that delayed game-state transitions run on, one per engine.
// Leaving the ready state stops it as a whole.
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/Routine.h"

namespace TolvarGames::GameStates {

class SharedRoutineScheduler final : public engine::EngineService {
public:
    explicit SharedRoutineScheduler(engine::Engine& engine) : scheduler(engine.Routines()) {}
    static engine::RoutineScheduler& Get() {
        return engine::Engine::Current().Service<SharedRoutineScheduler>().scheduler;
    }

private:
    engine::RoutineScheduler scheduler;
};

}  // namespace TolvarGames::GameStates
