#pragma once
// The free-standing routine scheduler that currency flights run on, one per engine: a flight goes on
// when the panel that started it is disabled, and owns its icons until it lands.
#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/Routine.h"

namespace TolvarGames::Currency {

class CurrencyFlowScheduler final : public engine::EngineService {
public:
    explicit CurrencyFlowScheduler(engine::Engine& engine) : scheduler(engine.Routines()) {}
    static engine::RoutineScheduler& Get() {
        return engine::Engine::Current().Service<CurrencyFlowScheduler>().scheduler;
    }

private:
    engine::RoutineScheduler scheduler;
};

}  // namespace TolvarGames::Currency
