// Analytics calls are kept in memory and reach analytics.jsonl, in order, at pause and at quit.
#include "engine/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Sends level events through the analytics service and reads the file back to see what was written
// and when. FileLines() parses the whole file on each call, and Calls() reduces the lines to event
// and level pairs, leaving out the time, which differs from run to run. The tests cover the ways a
// buffer is written: a pause, a shutdown and a direct Flush().
class AnalyticsTest : public testsupport::EngineTest {
protected:
    std::vector<nlohmann::json> FileLines() {
        std::vector<nlohmann::json> lines;
        // A missing file gives a stream that reads nothing, so the result is empty; a malformed
        // line makes the parse throw and fails the test.
        std::ifstream in(dataDir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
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
        // Exactly event, level and time, so an extra field fails here.
        EXPECT_EQ(line.size(), 3u);
    }
    EXPECT_LE(lines.front().at("time").get<double>(), lines.back().at("time").get<double>());
    // The list of events still holds all four calls after the write; only the buffer is used up.
    ASSERT_EQ(analytics.Events().size(), 4u);
    EXPECT_EQ(analytics.Events()[3].event, "levelFailed");
    EXPECT_EQ(analytics.Events()[3].level, 8);
    // Resuming writes nothing; a second pause appends only what is new.
    engine->SendApplicationPause(false);
    analytics.LevelStarted(8);
    engine->SendApplicationPause(true);
    // Four old lines and one new one. Writing the earlier calls again would give nine.
    EXPECT_EQ(FileLines().size(), 5u);
}

TEST_F(AnalyticsTest, QuitWritesWhatIsBuffered) {
    engine->Service<Analytics>().LevelStarted(1);
    // No pause comes first, so the shutdown itself has to write the line.
    engine->Shutdown();
    EXPECT_EQ(Calls(FileLines()), (std::vector<std::pair<std::string, int>>{{"levelStarted", 1}}));
}

TEST_F(AnalyticsTest, AFailedWriteWarnsAndKeepsTheLinesForLater) {
    Analytics& analytics = engine->Service<Analytics>();
    // A file cannot be opened for writing where a directory has its name, so the flush must fail.
    std::filesystem::create_directories(dataDir / "analytics.jsonl");  // a directory where the file goes
    analytics.LevelStarted(2);
    EXPECT_FALSE(analytics.Flush());
    EXPECT_EQ(log->Count(LogLevel::Warning), 1u);
    EXPECT_EQ(analytics.BufferedCount(), 1u);
    // The directory is empty, so a plain remove is enough to clear the way for the retry.
    std::filesystem::remove(dataDir / "analytics.jsonl");
    EXPECT_TRUE(analytics.Flush());
    // Exactly one line: the failed attempt neither lost the call nor doubled it.
    EXPECT_EQ(Calls(FileLines()), (std::vector<std::pair<std::string, int>>{{"levelStarted", 2}}));
}

}  // namespace
}  // namespace engine
