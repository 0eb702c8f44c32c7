#include "framework/Tolvar.h"

#include "engine/core/ProcessState.h"

namespace TolvarGames::Core {

std::unordered_map<std::type_index, engine::Ref<engine::Component>>& Tolvar::Systems() {
    static std::unordered_map<std::type_index, engine::Ref<engine::Component>> systems;
    static const bool registered = engine::ProcessState::OnReset([] { systems.clear(); });
    (void)registered;
    return systems;
}

}  // namespace TolvarGames::Core
