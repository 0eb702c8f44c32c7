// Analytics calls are kept in memory and reach analytics.jsonl, in order, at pause and at quit;
// memory and files stay bounded over any number of calls.
#include "engine/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Drives the Analytics service through a real engine and checks what ends up in memory, in the
// write buffer and on disk. Tests make calls on the service, cause a write by pausing, shutting
// down, flushing or sheer volume, then read the JSON lines back from the data folder with
// FileLines and reduce them with Calls to pairs that can be compared. Three stores are told apart:
// Events() keeps its entries after a write, BufferedCount() covers lines not yet written, and the
// files hold the rest. The failure tests put a directory at the file's path and remove it later to
// let writing succeed.
class AnalyticsTest : public testsupport::EngineTest {
protected:
    // A missing file gives an empty list, since the first getline fails. A line that is not whole
    // JSON makes parse throw, so a torn write fails the test.
    std::vector<nlohmann::json> FileLines(const char* name = "analytics.jsonl") {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDir / name);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // Leaves out the time, which differs from run to run, so that the rest can be compared
    // exactly. A line without either key throws.
    static std::vector<std::pair<std::string, int>> Calls(const std::vector<nlohmann::json>& lines) {
        std::vector<std::pair<std::string, int>> calls;
        for (const auto& line : lines) calls.emplace_back(line.at("event"), line.at("level"));
        return calls;
    }
};

TEST_F(AnalyticsTest, FileHoldsExactlyTheCallsInOrderAfterAPause) {
    Analytics& analytics = engine->Service<Analytics>();
    analytics.LevelStarted(7);
    analytics.LevelCompleted(7);
    analytics.LevelStarted(8);
    analytics.LevelFailed(8);
    Frame(3);
    EXPECT_TRUE(FileLines().empty()) << "nothing is written during frames";
    engine->SendApplicationPause(true);
    const std::vector<std::pair<std::string, int>> expected = {
        {"levelStarted", 7}, {"levelCompleted", 7}, {"levelStarted", 8}, {"levelFailed", 8}};
    auto lines = FileLines();
    EXPECT_EQ(Calls(lines), expected);
    for (const auto& line : lines) {
        EXPECT_TRUE(line.at("time").is_number());
        EXPECT_EQ(line.size(), 3u);
    }
    // Less-or-equal, because calls made within one frame may carry the same time.
    EXPECT_LE(lines.front().at("time").get<double>(), lines.back().at("time").get<double>());
    // Writing to the file does not empty the events kept in memory.
    ASSERT_EQ(analytics.Events().size(), 4u);
    EXPECT_EQ(analytics.Events()[3].event, "levelFailed");
    EXPECT_EQ(analytics.Events()[3].level, 8);
    // Resuming writes nothing; a second pause appends only what is new.
    engine->SendApplicationPause(false);
    analytics.LevelStarted(8);
    engine->SendApplicationPause(true);
    // Four lines from the first pause and one new: writing the old ones again would give nine.
    EXPECT_EQ(FileLines().size(), 5u);
}

TEST_F(AnalyticsTest, QuitWritesWhatIsBuffered) {
    engine->Service<Analytics>().LevelStarted(1);
    engine->Shutdown();
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // template's angle brackets.
    EXPECT_EQ(Calls(FileLines()), (std::vector<std::pair<std::string, int>>{{"levelStarted", 1}}));
}

TEST_F(AnalyticsTest, AFailedWriteWarnsAndKeepsTheLinesForLater) {
    Analytics& analytics = engine->Service<Analytics>();
    std::filesystem::create_directories(dataDir / "analytics.jsonl");  // a directory where the file goes
    analytics.LevelStarted(2);
    EXPECT_FALSE(analytics.Flush());
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    EXPECT_EQ(analytics.BufferedCount(), 1u);
    // Succeeds only while the directory is empty, so the failed write must have left nothing
    // inside it.
    std::filesystem::remove(dataDir / "analytics.jsonl");
    EXPECT_TRUE(analytics.Flush());
    EXPECT_EQ(Calls(FileLines()), (std::vector<std::pair<std::string, int>>{{"levelStarted", 2}}));
}

// Three files' worth of levels, never paused: the memory keeps the last calls with a count of the
// rest, and the two files hold the newest lines, in order, each within its size.
TEST_F(AnalyticsTest, ManyLevelsKeepMemoryAndFilesBounded) {
    Analytics& analytics = engine->Service<Analytics>();
    // Counts a line as about 60 bytes, so the calls overflow one file more than once.
    const int calls = static_cast<int>(3 * Analytics::kMostFileBytes / 60);
    for (int level = 1; level <= calls; ++level) analytics.LevelStarted(level);
    ASSERT_EQ(analytics.Events().size(), Analytics::kKeptEvents);
    EXPECT_EQ(analytics.DroppedEvents(), static_cast<uint64_t>(calls) - Analytics::kKeptEvents);
    // Levels count up from 1, so the oldest kept one follows from the totals: 10 calls with 4 kept
    // would start at level 7.
    EXPECT_EQ(analytics.Events().front().level, calls - static_cast<int>(Analytics::kKeptEvents) + 1);
    EXPECT_EQ(analytics.Events().back().level, calls);
    EXPECT_LT(analytics.BufferedCount(), Analytics::kFlushLines) << "written as they come";
    ASSERT_TRUE(analytics.Flush());
    for (const char* name : {"analytics.jsonl", "analytics.1.jsonl"})
        EXPECT_LE(std::filesystem::file_size(dataDir / name), Analytics::kMostFileBytes) << name;
    // The older file is read first, so that joining the two gives the order of the calls.
    std::vector<nlohmann::json> lines = FileLines("analytics.1.jsonl");
    const std::vector<nlohmann::json> current = FileLines();
    lines.insert(lines.end(), current.begin(), current.end());
    // Keeps the loop below from passing on a handful of lines.
    ASSERT_GT(lines.size(), Analytics::kMostFileBytes / 100);
    // A step of exactly one, also across the join of the files, means no line was lost, repeated
    // or swapped there.
    for (size_t i = 1; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].at("level").get<int>(), lines[i - 1].at("level").get<int>() + 1) << "line " << i;
    EXPECT_EQ(lines.back().at("level"), calls);
}

// A file that cannot be written: one warning, and only the newest lines wait for a later write.
TEST_F(AnalyticsTest, LinesWaitingForAnUnwritableFileStayBounded) {
    Analytics& analytics = engine->Service<Analytics>();
    std::filesystem::create_directories(dataDir / "analytics.jsonl");
    // Goes past the limit by three flushes' worth, so that lines have to be dropped.
    const int calls = static_cast<int>(Analytics::kMostBufferedLines + 3 * Analytics::kFlushLines);
    for (int level = 1; level <= calls; ++level) analytics.LevelFailed(level);
    EXPECT_EQ(analytics.BufferedCount(), Analytics::kMostBufferedLines);
    EXPECT_EQ(log->Count(LogLevel::Warning), 2u) << "the failed write, then the dropping";
    std::filesystem::remove(dataDir / "analytics.jsonl");
    ASSERT_TRUE(analytics.Flush());
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), Analytics::kMostBufferedLines);
    // The oldest lines are the ones given up: the first one left is level 3 * kFlushLines + 1.
    EXPECT_EQ(lines.front().at("level"), calls - static_cast<int>(Analytics::kMostBufferedLines) + 1);
    EXPECT_EQ(lines.back().at("level"), calls);
}

}  // namespace
}  // namespace engine
