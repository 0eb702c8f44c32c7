/*
 * Keeps reset callbacks in one process-wide list that is never emptied.
 */
#include "engine/core/ProcessState.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::vector<std::function<void()>>& Resets() {
    // Built on first use, so static initialisers in other files can already register.
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool ProcessState::OnReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ProcessState::ResetAll() {
    for (auto& reset : Resets()) reset();
    Log::ResetToDefault();
}

}  // namespace engine
