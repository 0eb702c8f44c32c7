#pragma once
// Empties the gameplay pools for code below gameplay: the default level controller calls DespawnAll
// while it unloads a level. Gameplay installs the call when its types are registered (the pool
// system from the registry); without it, there are no gameplay pools and DespawnAll does nothing.
#include <functional>

#include "engine/core/ProcessState.h"

namespace TolvarGames::Levels {

class GamePlayPoolLocator {
public:
    static void SetDespawnAll(std::function<void()> despawnAll) { Slot() = std::move(despawnAll); }
    static bool IsInstalled() { return static_cast<bool>(Slot()); }
    static void DespawnAll() {
        if (Slot()) Slot()();
    }

private:
    static std::function<void()>& Slot() {
        static std::function<void()> despawnAll;
        static const bool registered = engine::ProcessState::OnReset([] { despawnAll = nullptr; });
        (void)registered;
        return despawnAll;
    }
};

}  // namespace TolvarGames::Levels
