/*
 * Holds the one map behind the system registry, built on first use and emptied on a process reset.
 */
#include "framework/Tolvar.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"

namespace TolvarGames::Core {

std::unordered_map<std::type_index, engine::Ref<engine::Component>>& Tolvar::Systems() {
    static std::unordered_map<std::type_index, engine::Ref<engine::Component>> systems;
    static const bool registered = engine::ProcessState::OnReset([] { systems.clear(); });
    (void)registered;
    return systems;
}

// HasCurrent is tested first, so with no engine the answer is false and Application is not asked.
bool Tolvar::ApplicationIsQuitting() {
    return engine::Engine::HasCurrent() && engine::Application::Get().IsQuitting();
}

}  // namespace TolvarGames::Core
