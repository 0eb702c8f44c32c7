#pragma once
#include <string>

namespace engine {
// One analytics call: when (Unix time in seconds), what ("levelStarted", "levelCompleted",
// "levelFailed") and the level number.
struct AnalyticsEvent {
    double time = 0;
    std::string event;
    int level = 0;
};
}  // namespace engine
