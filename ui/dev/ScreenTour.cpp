/*
 * Plays the authored steps in list order from a routine started on the first frame, passing each
 * to Take once its time has come. Within a step the cover is handled first, then the level
 * announcement, then the state change.
 */
#include "ui/dev/ScreenTour.h"

#include <algorithm>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "flow/levels/LevelSystem.h"
#include "flow/states/GameStateSystem.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows {

void ScreenTour::OnFirstFrame() {
    StartRoutine(Walk());
}

engine::Routine ScreenTour::Walk() {
    double now = 0;
    for (const Step& step : steps) {
        // Times count from the start of the tour, so the difference is waited: steps at 1 and 3
        // wait 1 s and then 2 s. A step timed earlier than its predecessor runs at once.
        if (step.at > now) co_await engine::WaitSeconds{step.at - now};
        now = std::max(now, step.at);
        Take(step);
    }
}

void ScreenTour::Take(const Step& step) {
    if (!step.cover.empty()) {
        auto* windows = Core::Tolvar::GetSystem<WindowSystem>();
        LoadingWindow* cover = windows ? windows->ForceGet<LoadingWindow>() : nullptr;
        if (cover && step.cover == "show") cover->Appear();
        if (cover && step.cover == "hide") cover->Disappear(std::nullopt, std::nullopt, false);
    }
    if (step.levelLoaded) {
        if (auto* levels = Core::Tolvar::GetSystem<Levels::LevelSystem>()) levels->LevelLoaded(levels->CurrentLevel(), {});
    }
    if (!step.state.empty()) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find(step.state);
        if (!type) {
            engine::Log::Error("ScreenTour: no state class named '" + step.state + "'");
            return;
        }
        Core::Tolvar::GetSystem<GameStates::GameStateSystem>()->MoveToStateInstantly(type->type);
    }
}

}  // namespace TolvarGames::Windows
