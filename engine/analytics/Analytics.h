#pragma once
// Reports the level flow to analytics: `Engine::Service<Analytics>()`. Each call is appended as one
// JSON line,
//   {"time": 1766500000.123, "event": "levelCompleted", "level": 7}
// to analytics.jsonl in the persistent data directory. Lines are buffered and written when the
// application pauses and when it quits (or on Flush), and after every kFlushLines calls, so a long
// run without a pause writes a few lines at a time. A failed write logs a warning (once, until a
// write succeeds again) and keeps the lines for the next flush, the newest kMostBufferedLines.
//
// Memory and disk stay bounded however many levels are played: the last kKeptEvents calls are kept
// in memory (Events, oldest first, for tests and the run report) with the count of older ones let
// go (DroppedEvents); a write that would take analytics.jsonl past kMostFileBytes first renames it
// to analytics.1.jsonl (replacing the one before), so the two files hold at most twice that.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsEvent.h"
#include "engine/core/EngineService.h"

namespace engine {

class Engine;

class Analytics final : public EngineService {
public:
    static constexpr size_t kKeptEvents = 1000;
    static constexpr size_t kFlushLines = 200;
    static constexpr size_t kMostBufferedLines = 10000;
    static constexpr uintmax_t kMostFileBytes = 1024 * 1024;

    explicit Analytics(Engine& engine);
    ~Analytics() override;

    void LevelStarted(int level) { Record("levelStarted", level); }
    void LevelCompleted(int level) { Record("levelCompleted", level); }
    void LevelFailed(int level) { Record("levelFailed", level); }

    // The last kKeptEvents calls, oldest first.
    const std::deque<AnalyticsEvent>& Events() const { return events_; }
    // Calls made before those in Events.
    uint64_t DroppedEvents() const { return droppedEvents_; }
    std::filesystem::path FilePath() const;
    // Where the file's older lines go when it is full.
    std::filesystem::path RotatedFilePath() const;
    // Appends the buffered lines to the file; true when nothing is left buffered.
    bool Flush();
    size_t BufferedCount() const { return buffered_.size(); }

private:
    void Record(const char* event, int level);
    // Renames a file that these lines would take past kMostFileBytes.
    void RotateFor(const std::filesystem::path& path, uintmax_t bytes);

    Engine& engine_;
    int pauseListener_ = 0;
    int quitListener_ = 0;
    std::deque<AnalyticsEvent> events_;
    uint64_t droppedEvents_ = 0;
    std::deque<std::string> buffered_;
    uint64_t droppedLines_ = 0;
    size_t sinceFlush_ = 0;  // lines recorded since the last write was tried
    bool writeFailing_ = false;
};

}  // namespace engine
