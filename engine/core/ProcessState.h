#pragma once
// Class-level (static) state of the game and engine registers a reset function here, so that a test
// can put the whole process back to how a fresh start has it with one call.
#include <functional>

namespace engine {

class ProcessState {
public:
    // Registers `reset`; it runs on every ResetAll() from now on. Returns true so that it can
    // initialise a static flag: `static inline const bool registered_ = ProcessState::OnReset(...);`
    static bool OnReset(std::function<void()> reset);
    // Runs every registered reset in registration order, then resets the log.
    static void ResetAll();
};

}  // namespace engine
