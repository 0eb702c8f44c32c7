#pragma once
// Reports the level flow to analytics: `Engine::Service<Analytics>()`. Every call is kept in memory
// (Events, for tests and the run report) and appended as one JSON line,
//   {"time": 1766500000.123, "event": "levelCompleted", "level": 7}
// to analytics.jsonl in the persistent data directory. Lines are buffered and written when the
// application pauses and when it quits (or on Flush), never during a frame. A failed write logs a
// warning and keeps the lines for the next flush.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsEvent.h"
#include "engine/core/EngineService.h"

namespace engine {

class Engine;

class Analytics final : public EngineService {
public:
    explicit Analytics(Engine& engine);
    ~Analytics() override;

    void LevelStarted(int level) { Record("levelStarted", level); }
    void LevelCompleted(int level) { Record("levelCompleted", level); }
    void LevelFailed(int level) { Record("levelFailed", level); }

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    std::filesystem::path FilePath() const;
    // Appends the buffered lines to the file; true when nothing is left buffered.
    bool Flush();
    size_t BufferedCount() const { return buffered_.size(); }

private:
    void Record(const char* event, int level);

    Engine& engine_;
    int pauseListener_ = 0;
    int quitListener_ = 0;
    std::vector<AnalyticsEvent> events_;
    std::vector<std::string> buffered_;
};

}  // namespace engine
