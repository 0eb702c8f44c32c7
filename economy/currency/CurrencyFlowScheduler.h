#pragma once
// The free-standing routine scheduler that currency flights run on, one per engine: a flight goes on
// when the panel that started it is disabled, and owns its icons until it lands.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/EngineService.h"
#include "engine/core/Routine.h"

namespace TolvarGames::Currency {

class CurrencyFlowScheduler final : public engine::EngineService {
public:
    explicit CurrencyFlowScheduler(engine::Engine& engine) : scheduler(engine.Routines()) {}
    static CurrencyFlowScheduler& Instance() { return engine::Engine::Current().Service<CurrencyFlowScheduler>(); }
    static engine::RoutineScheduler& Get() { return Instance().scheduler; }

    // Flying icons are kept for the next flight rather than made and destroyed each time: a landed
    // icon is parked, inactive, under one holder object (which goes with its scene, and then the
    // icons with it). TakeIcon gives a parked one, or a new one, active under `parent`.
    engine::SceneObject* TakeIcon(engine::SceneObject* parent);
    void ParkIcon(engine::SceneObject* icon);

private:
    engine::RoutineScheduler scheduler;
    engine::Ref<engine::SceneObject> holder;
    std::vector<engine::Ref<engine::SceneObject>> parked;
};

}  // namespace TolvarGames::Currency
