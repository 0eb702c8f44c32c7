// Recordings of runs: every bit of a frame survives the file, bad files are refused with the place
// and the problem, and a recorded frame sequence played back through a host gives the same frames.
#include <gtest/gtest.h>

#include <cstring>

#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "app/Recording.h"
#include "engine/host/HeadlessHost.h"
#include "tests/support/EngineFixture.h"

namespace apptest {
namespace {

using engine::PointerEvent;
using puffrun::RecordedFrame;
using puffrun::Recording;

// Compares the stored bytes, where == would take 0.0 and -0.0 for equal and a NaN for different
// from itself. The round trip and the replay both use it for frame times, so a loss in the last
// digit counts as a failure.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The recording that the round-trip, refusal and replay tests share. The refusal tests search its
// written text for exact pieces such as "seconds":0.30000000000000004 or "notch": 40, so a value
// changed here must be changed there as well.
Recording Sample() {
    Recording recording;
    recording.build = "abc123 Debug GNU 12";
    recording.contentHash = "0123456789abcdef";
    recording.options.headless = false;
    recording.options.level = "Level1";
    recording.options.levels = 1;
    recording.options.notch = 40;
    recording.options.autoplay = "play";
    // The length is passed because the data starts with a zero byte: built from the literal alone,
    // the string would end there and be empty. Three escaped bytes and the seven characters of "
    // binary" make 10.
    recording.startingData["Save.dat"] = std::string("\0\x01\xff binary", 10);
    RecordedFrame first;
    first.time = {0.1 + 0.2, 0.1 + 0.2};  // not a short decimal
    first.screen = std::pair{540, 960};
    first.pointer = {{PointerEvent::Kind::Down, 9, {270.123456f, 336.5f}},
                     {PointerEvent::Kind::Move, 1, {1e-7f, -3.3333333f}}};
    RecordedFrame second;
    // The two times differ here, unlike in the first frame, so reading one into the other would
    // show. No screen is set either: only the first frame must have one.
    second.time = {1.0 / 7, 1.0 / 3};
    second.pauses = {true, false};
    second.pointer = {{PointerEvent::Kind::Up, 9, {271, 352}}};
    recording.frames = {first, second};
    return recording;
}

TEST(RecordingTest, ReadsBackWhatItWroteToTheLastBit) {
    const Recording written = Sample();
    std::string error;
    const std::optional<Recording> read = Recording::FromText(written.ToText(), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->build, written.build);
    EXPECT_EQ(read->contentHash, written.contentHash);
    EXPECT_EQ(read->startingData, written.startingData);
    EXPECT_EQ(read->options.level, written.options.level);
    EXPECT_EQ(read->options.levels, written.options.levels);
    EXPECT_EQ(read->options.notch, written.options.notch);
    EXPECT_FALSE(read->options.headless);
    // Sample sets no scene, so an unset option has to come back unset rather than as some default.
    EXPECT_FALSE(read->options.scene);
    ASSERT_EQ(read->frames.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const RecordedFrame& a = written.frames[i];
        const RecordedFrame& b = read->frames[i];
        EXPECT_TRUE(SameBits(a.time.seconds, b.time.seconds)) << i;
        EXPECT_TRUE(SameBits(a.time.realSeconds, b.time.realSeconds)) << i;
        EXPECT_EQ(a.screen, b.screen);
        EXPECT_EQ(a.pauses, b.pauses);
        ASSERT_EQ(a.pointer.size(), b.pointer.size());
        for (size_t j = 0; j < a.pointer.size(); ++j) {
            EXPECT_EQ(a.pointer[j].kind, b.pointer[j].kind);
            EXPECT_EQ(a.pointer[j].pointerId, b.pointer[j].pointerId);
            EXPECT_EQ(a.pointer[j].position, b.pointer[j].position);  // floats compared exactly
        }
    }
}

TEST(RecordingTest, RefusesMalformedRecordingsNamingWhereAndWhat) {
    const std::string good = Sample().ToText();
    // Replaces the first occurrence of a piece of the good text. A piece that is not found fails
    // the test and leaves the text unchanged, so a change of the written form shows up here.
    // Spacing counts: the header has a space after its colons, as in "version": 1, and the frames
    // have none.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string expected;
    };
    // The edits keep the text valid JSON, so the reader gets as far as the value at fault. Turning
    // "x":270. into "x":1e300,"z":270. leaves the old digits as a member of their own, and 1e300
    // is far beyond the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {good.substr(0, good.size() / 2), "not valid JSON (cut short or corrupt)"},
        {"[1, 2]", "expected a recording object, found a JSON list"},
        {edited("puffrun-recording", "other-thing"), "/format: not a PuffRun recording"},
        {edited("\"version\": 1", "\"version\": 7"), "/version: version 7 of the recording format"},
        {edited("{\"frame\":1,", "{\"frame\":0,"), "/frames/1/frame: frame 0 comes after frame 0: the frames are out of order"},
        {edited("{\"frame\":1,", "{\"frame\":2,"), "/frames/1/frame: frame 2 where frame 1 belongs: a frame is missing"},
        {edited("\"seconds\":0.30000000000000004", "\"seconds\":-0.5"),
         "/frames/0/seconds: a frame time of -0.5 s: it must not be negative"},
        {edited("\"seconds\":0.30000000000000004", "\"seconds\":5"), "/frames/0/seconds: a frame time of 5 s: no frame"},
        {edited("\"seconds\":0.30000000000000004", "\"seconds\":\"fast\""), "/frames/0/seconds: expected a frame time"},
        {edited("\"screen\":[540,960],", ""), "/frames/0: the first frame needs the \"screen\" size"},
        {edited("\"kind\":\"down\"", "\"kind\":\"tap\""), "/frames/0/pointer/0/kind: expected \"down\", \"move\" or \"up\""},
        {edited("\"x\":270.", "\"x\":1e300,\"z\":270."), "/frames/0/pointer/0/x: a position of 1e+300 pixels"},
        {edited("\"finger\":9", "\"finger\":1.5"), "/frames/0/pointer/0/finger: expected a whole number"},
        {edited("\"pauses\":[true,false]", "\"pauses\":[1]"), "/frames/1/pauses/0: expected true or false"},
        {edited("\"Save.dat\"", "\"../Save.dat\""), "/data/../Save.dat: not a plain file name"},
        // A name that would break the line or drive the terminal is shown escaped.
        {edited("\"Save.dat\"", "\"\\u001b[2J\\nSave.dat/\""), "/data/\\e[2J\\nSave.dat/: not a plain file name"},
        {edited("\"level\": \"Level1\"", "\"level\": \"Level1\\u001b]0;x\\u0007\""),
         "/options/level: 'Level1\\e]0;x\\x07' holds a control character"},
        {edited("\"notch\": 40", "\"notch\": 960"), "/options/notch: expected a whole number from 0 to 959"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Recording::FromText(c.text, &error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "expected '" << c.expected << "', got '" << error << "'";
        // The message must stay on one line even where the file supplies part of it: the line feed
        // in the Save.dat case arrives as a backslash and an n, and the escape character as \e.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    }
}

// What a recording may hold is bounded, and a file beyond a bound is refused with one line while it
// is read, before what it holds is in memory.
TEST(RecordingTest, RefusesRecordingsBeyondTheLimits) {
    const std::string good = Sample().ToText();
    // Puts extra members right after the first frame's index, so the reader meets them before the
    // two pointer events Sample has there. Were the index text not found, replace would throw
    // std::out_of_range and fail the test.
    auto withFirstFrame = [&](const std::string& members) {
        std::string text = good;
        const std::string first = "{\"frame\":0,";
        return text.replace(text.find(first), first.size(), first + members + ",");
    };
    auto repeated = [](const std::string& item, size_t count) {
        std::string list;
        for (size_t i = 0; i < count; ++i) list += (i ? "," : "") + item;
        return list;
    };
    const std::string event = R"({"kind":"move","finger":1,"x":1,"y":2})";
    struct Case {
        std::string text;
        std::string expected;
    };
    // The first two lists go one past their bound, 1025 events and 65 pauses. The last case cuts
    // off the end of the text, where the outer object closes, and closes it again behind 2000
    // values that belong to no frame.
    const std::vector<Case> cases = {
        {withFirstFrame("\"pointer\":[" + repeated(event, Recording::kMaxPointerEventsPerFrame + 1) + "]"),
         "/frames/0/pointer: more than 1024 pointer events in one frame; a recording holds no more"},
        {withFirstFrame("\"pauses\":[" + repeated("true", Recording::kMaxPausesPerFrame + 1) + "]"),
         "/frames/0/pauses: more than 64 pause notifications in one frame; a recording holds no more"},
        {withFirstFrame("\"junk\":[" + repeated("0", 10000) + "]"), "/frames/0: a frame of more than"},
        {good.substr(0, good.size() - 2) + ",\"junk\":[" + repeated("0", 2000) + "]}",
         "more than 1024 values besides the frames; a recording holds no more"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Recording::FromText(c.text, &error)) << c.expected;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "expected '" << c.expected << "', got '" << error << "'";
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // At the limits it reads, and what a run records beyond them is not written.
    std::string error;
    EXPECT_TRUE(Recording::FromText(withFirstFrame("\"pauses\":[" + repeated("true", Recording::kMaxPausesPerFrame) +
                                                    "]"),
                                    &error))
        << error;
    // The same bound checked on a recording in memory. The message names no place in a file, so it
    // is compared whole; 64 + 1 gives its 65.
    Recording tooMany = Sample();
    tooMany.frames[1].pauses.assign(Recording::kMaxPausesPerFrame + 1, true);
    EXPECT_FALSE(tooMany.WithinLimits(&error));
    EXPECT_EQ(error, "65 pause notifications in one frame; a recording holds no more");
}

// Frames of varying length with input: recorded as a host runs them, then fed back through a
// fresh engine's host, which runs the same frames with the same times and dispatches the same input.
class RecordAndFeedTest : public testsupport::EngineTest {};

TEST_F(RecordAndFeedTest, AFedHostRunsTheRecordedFramesAndInput) {
    Recording source = Sample();
    // A third frame with a screen of its own, so the width checked after the run, 600, must come
    // from the last frame and not from the first one's 540.
    source.frames.push_back({{0.05, 0.05}, std::pair{600, 800}, {}, {{PointerEvent::Kind::Down, 3, {1, 2}}}});

    puffrun::InputReplay feed(*engine, source);
    puffrun::InputRecorder recorder(*engine, Recording{});
    std::vector<std::pair<uint64_t, bool>> pauses;  // the frame count when each was heard
    engine->AddPauseListener([&](bool paused) { pauses.emplace_back(engine->GetTime().FrameCount(), paused); });
    engine::HeadlessHost host(*engine);
    host.SetFrameFeed(&feed);
    host.SetFrameObserver(&recorder);
    const engine::RunStats stats = host.Run(engine::RunLimits{});

    EXPECT_EQ(stats.frames, 3u);
    // The sum is written in the order the frames are played, since floating-point addition in
    // another order can round to other last bits.
    EXPECT_TRUE(SameBits(stats.gameSeconds, (0.1 + 0.2) + 1.0 / 7 + 0.05));
    EXPECT_EQ(engine->GetApplication().ScreenWidth(), 600);
    const std::vector<RecordedFrame>& played = recorder.GetRecording().frames;
    ASSERT_EQ(played.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(SameBits(played[i].time.seconds, source.frames[i].time.seconds)) << i;
        EXPECT_TRUE(SameBits(played[i].time.realSeconds, source.frames[i].time.realSeconds)) << i;
        // The second source frame has no screen, so the recorder must leave it unset when the size
        // did not change.
        EXPECT_EQ(played[i].screen, source.frames[i].screen) << i;
        ASSERT_EQ(played[i].pointer.size(), source.frames[i].pointer.size()) << i;
        for (size_t j = 0; j < played[i].pointer.size(); ++j)
            EXPECT_EQ(played[i].pointer[j].position, source.frames[i].pointer[j].position);
    }
    // Sent ahead of the second frame, after the first.
    EXPECT_EQ(pauses, (std::vector<std::pair<uint64_t, bool>>{{1, true}, {1, false}}));
}

// Each pause saves the game, so a replayed frame sends at most one of its pauses: nothing runs
// between the notifications of one frame, and the first pause with the resumes around it ends the
// frame as all of them do.
TEST_F(RecordAndFeedTest, AReplayedFrameOfManyPausesPausesOnce) {
    Recording source;
    const std::vector<std::vector<bool>> recorded = {
        {},
        [] {
            std::vector<bool> many;
            // 32 pairs make 64 notifications, as many as one frame of a recording may hold.
            for (int i = 0; i < 32; ++i) many.insert(many.end(), {true, false});
            return many;
        }(),
        {false, true, false, true},
        {true, true, true},
        {false, false},
        {false, true, true, false},
    };
    for (const std::vector<bool>& pauses : recorded)
        source.frames.push_back({{1.0 / 60, 1.0 / 60}, std::pair{540, 960}, pauses, {}});
    puffrun::InputReplay feed(*engine, source);
    // One list per frame, indexed by the frame count at the time of the call, so the run must not
    // go beyond the recorded frames.
    std::vector<std::vector<bool>> heard(recorded.size());
    engine->AddPauseListener([&](bool paused) { heard[engine->GetTime().FrameCount()].push_back(paused); });
    std::vector<bool> pausedAfter;  // the application's state in each frame
    engine::HeadlessHost host(*engine);
    host.SetFrameFeed(&feed);
    // Runs after the frame's notifications have been sent: frame 2 gets a resume and then a pause,
    // and true is expected for it below.
    const int hook = engine->AddFrameHook(engine::FramePhase::FrameStart,
                                          [&] { pausedAfter.push_back(engine->GetApplication().IsPaused()); });
    host.Run(engine::RunLimits{});
    engine->RemoveFrameHook(hook);

    // Resumes ahead of the first pause shrink to one, then comes one pause, then one resume if the
    // frame ended resumed. So false, true, true, false becomes false, true, false; and false,
    // true, false, true becomes false, true, as the resume in between does not change how the
    // frame ends.
    const std::vector<std::vector<bool>> expected = {
        {}, {true, false}, {false, true}, {true}, {false}, {false, true, false}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(pausedAfter, (std::vector<bool>{false, false, true, true, false, false}));
}

}  // namespace
}  // namespace apptest
