/*
 * Checks the code that keeps data on disk: the preference store, the atomic write and bounded
 * read, and the choice of the data directory. The three suites share one fixture, which gives a
 * test its own folder and a log sink to read back. Store tests mostly set values, save, and open a
 * second store on the same path, so that the answer comes from the file and not from memory.
 * Broken input is written by hand, and the tests then check the result, the message and what is
 * left in the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Binary mode brings the bytes back unchanged. A file that cannot be opened also reads as empty
// text, so tests that care about existence ask for it separately.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes on return, so the whole text is in the file before the code under test opens
// it.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// The list is sorted because a directory iterator promises no order. It includes names that start
// with a dot, so a temporary file left behind shows up.
std::vector<std::string> Names(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets its own empty directory and a log that records what the code under
// test reports.
class FileStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id separates test programs running side by side, and the counter separates
        // repeats of a test within one process.
        static std::atomic<int> counter{0};
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have slashes in their names, which would turn the folder name into
        // nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        directory = fs::temp_directory_path() /
                    ("puffrun-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can be used again, so a folder of the same name may remain from an earlier
        // run.
        fs::remove_all(directory);
        fs::create_directories(directory);
        file = directory / std::string(Preferences::kFileName);
        // With the capturing sink as the sole sink, the messages a test provokes are counted and
        // stay out of the normal output.
        Log::RemoveAllSinks();
        Log::AddSink(log);
    }
    void TearDown() override {
        Log::ResetToDefault();
        // A test may have locked a folder; unlock everything so it can all be removed.
        std::error_code ec;
        // The top folder must be unlocked first, or the walk below could not list it. The
        // error-code overloads keep cleanup from throwing.
        fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ec);
        // A folder is unlocked when the walk reaches it, before increment() tries to step inside.
        for (auto it = fs::recursive_directory_iterator(directory, ec); !ec && it != fs::end(it);
             it.increment(ec))
            if (it->is_directory(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(directory, ec);
    }

    // The one warning the store logged, or a failure when there was not exactly one.
    std::string OnlyWarning() const {
        auto warnings = log->Messages(LogLevel::Warning);
        EXPECT_EQ(warnings.size(), 1u);
        // A failed EXPECT does not leave the function, so the empty list has to be handled here
        // before front() is called.
        return warnings.empty() ? std::string() : warnings.front();
    }

    fs::path directory;
    // SetUp only names this path. The file does not exist until a test or the store creates it.
    fs::path file;
    // The pointer is shared with the log, and gtest builds a new fixture for each test, so the
    // entries start out empty.
    std::shared_ptr<CapturingLogSink> log = std::make_shared<CapturingLogSink>();
};

using PreferencesTest = FileStoreTest;
using AtomicFileTest = FileStoreTest;
using DataDirectoryTest = FileStoreTest;

TEST_F(PreferencesTest, EveryKindRoundTripsExactlyThroughTheFile) {
    const std::vector<int> ints{0, 1, -1, INT_MAX, INT_MIN};
    // The list holds the edges of the format: negative zero, the smallest normal and subnormal
    // values, both extremes, the infinities and NaN. 16777217 is 2^24 + 1, which a float cannot
    // hold, so it is rounded before it gets to the store.
    const std::vector<float> floats{0.1f,
                                    -0.0f,
                                    1.0f / 3.0f,
                                    16777217.0f,
                                    FLT_MIN,
                                    std::numeric_limits<float>::denorm_min(),
                                    FLT_MAX,
                                    -FLT_MAX,
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::quiet_NaN()};
    // The text with a nul inside needs its length of 10 spelled out, because construction from a
    // plain literal would stop at the nul. The last entry is 1 MiB long.
    const std::vector<std::string> strings{"",
                                           "plain",
                                           "quote \" backslash \\ newline \n tab \t",
                                           std::string("nul\0inside", 10),
                                           "Grüße, 世界, 🎈",
                                           std::string(1 << 20, 'x')};
    {
        Preferences prefs(file);
        for (size_t i = 0; i < ints.size(); ++i) prefs.SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i) prefs.SetFloat("float" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < strings.size(); ++i) prefs.SetString("string" + std::to_string(i), strings[i]);
        // Random bit patterns reach the awkward corners of the float format (long
        // decimal forms, subnormals) that a hand-written list misses.
        std::mt19937 random(12345);
        for (int i = 0; i < 5000; ++i) {
            float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            // NaN is replaced because the second pass compares bits, and the store promises that a
            // NaN stays a NaN, not that its payload survives.
            prefs.SetFloat("random" + std::to_string(i), std::isnan(value) ? 0.5f : value);
        }
        ASSERT_TRUE(prefs.Save());
    }
    Preferences reloaded(file);
    EXPECT_TRUE(log->entries.empty());
    // Loading must not count as a change, or each start of the program would rewrite the file.
    EXPECT_FALSE(reloaded.HasUnsavedChanges());
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(reloaded.GetInt("int" + std::to_string(i), 7), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
        // The fallback 7 is in neither list, so a lost entry cannot pass for a correct one.
        float value = reloaded.GetFloat("float" + std::to_string(i), 7.0f);
        // NaN is unequal to itself and needs its own test. The others are compared by bits, since
        // an ordinary comparison takes -0.0 and 0.0 for equal.
        if (std::isnan(floats[i]))
            EXPECT_TRUE(std::isnan(value));
        else
            EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(floats[i]))
                << floats[i];
    }
    for (size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(reloaded.GetString("string" + std::to_string(i), "?"), strings[i]) << i;
    // The same seed gives the same sequence, so the 5000 values need not be kept. Both loops must
    // draw exactly one number per round to stay in step.
    std::mt19937 random(12345);
    for (int i = 0; i < 5000; ++i) {
        float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isnan(value)) value = 0.5f;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(reloaded.GetFloat("random" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(value))
            << value;
    }
}

TEST_F(PreferencesTest, KindsStayDistinctInMemoryAndOnDisk) {
    Preferences prefs(file);
    prefs.SetInt("count", 3);
    prefs.SetFloat("volume", 3.0f);
    prefs.SetString("name", "3");

    // The same checks run on the live store and on one read back from the file. Each fallback
    // differs from the stored value, so an answer converted from another kind would be noticed.
    auto expectDistinct = [](const Preferences& p) {
        EXPECT_EQ(p.GetInt("count", -1), 3);
        EXPECT_EQ(p.GetFloat("count", -1.5f), -1.5f);
        EXPECT_EQ(p.GetString("count", "none"), "none");
        EXPECT_EQ(p.GetFloat("volume", -1.5f), 3.0f);
        EXPECT_EQ(p.GetInt("volume", -1), -1);
        EXPECT_EQ(p.GetString("name", "none"), "3");
        EXPECT_EQ(p.GetInt("name", -1), -1);
        EXPECT_EQ(p.GetFloat("name", -1.5f), -1.5f);
    };
    expectDistinct(prefs);
    ASSERT_TRUE(prefs.Save());
    expectDistinct(Preferences(file));

    // Setting a key with another kind replaces the value and its kind.
    prefs.SetString("count", "many");
    // A key has one value of one kind at a time: the earlier int is gone and not kept beside the
    // text.
    EXPECT_EQ(prefs.GetInt("count", -1), -1);
    EXPECT_EQ(prefs.GetString("count"), "many");
}

TEST_F(PreferencesTest, FileIsOneSortedObjectNamingEachKind) {
    Preferences prefs(file);
    prefs.SetString("zeta", "last");
    prefs.SetFloat("Alpha", 0.1f);
    prefs.SetInt("beta", 2);
    prefs.SetFloat("gamma", 2.0f);
    prefs.SetFloat("delta", -std::numeric_limits<float>::infinity());
    ASSERT_TRUE(prefs.Save());

    const std::string text = ReadText(file);
    // Comparing parsed documents ignores order and layout, which is why the text itself is checked
    // below. JSON has no number for infinity, so it is stored as a string under the float kind.
    EXPECT_EQ(Json::parse(text), Json::parse(R"({
        "Alpha": {"float": 0.1}, "beta": {"int": 2}, "delta": {"float": "-Infinity"},
        "gamma": {"float": 2.0}, "zeta": {"string": "last"}})"));
    // Byte order, so upper case sorts first; the shortest float text keeps the file readable,
    // and 2.0 stays a float number rather than reading as the integer 2.
    EXPECT_LT(text.find("\"Alpha\""), text.find("\"beta\""));
    EXPECT_LT(text.find("\"beta\""), text.find("\"delta\""));
    EXPECT_LT(text.find("\"gamma\""), text.find("\"zeta\""));
    // The line break right after the digits rules out a longer form such as 0.10000000149.
    EXPECT_NE(text.find("0.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2.0\n"), std::string::npos) << text;
}

TEST_F(PreferencesTest, DeletionsArePersisted) {
    {
        Preferences prefs(file);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetString("c", "3");
        ASSERT_TRUE(prefs.Save());
    }
    {
        Preferences prefs(file);
        EXPECT_TRUE(prefs.HasKey("a"));
        prefs.DeleteKey("a");
        // Deleting a key that is not there does nothing and is no error.
        prefs.DeleteKey("missing");
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_TRUE(prefs.HasKey("b"));
        ASSERT_TRUE(prefs.Save());
    }
    {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_EQ(prefs.GetInt("b"), 2);
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_FALSE(prefs.HasKey("c"));
        ASSERT_TRUE(prefs.Save());
    }
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("c"));
    // Clearing the store leaves a valid file that holds an empty object; the file is not removed.
    EXPECT_EQ(Json::parse(ReadText(file)), Json::object());
}

TEST_F(PreferencesTest, SaveWritesOnlyWhenSomethingChanged) {
    Preferences prefs(file);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    // With nothing to write, Save reports success although no file exists.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(file)) << "nothing to save, nothing written";

    prefs.SetInt("a", 1);
    // NaN is unequal to itself, so a plain comparison of old and new value would call each
    // repeated set a change.
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(prefs.Save());
    // Remove the file behind the store's back: a save now writes only if it has changes.
    fs::remove(file);
    prefs.SetInt("a", 1);
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.HasUnsavedChanges()) << "setting the same values changes nothing";
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(file));

    // 0 and -0 are different floats, so the change must be kept.
    prefs.SetFloat("zero", 0.0f);
    ASSERT_TRUE(prefs.Save());
    prefs.SetFloat("zero", -0.0f);
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    ASSERT_TRUE(prefs.Save());
    // Only the sign bit tells the two zeros apart, so it is read directly. The fallback of 1 is
    // positive and could not hide a lost entry.
    EXPECT_TRUE(std::signbit(Preferences(file).GetFloat("zero", 1.0f)));
}

TEST_F(PreferencesTest, FailedSaveLogsAnErrorAndKeepsTheChangesForALaterSave) {
    const fs::path blocked = directory / "blocked" / "Preferences.json";
    fs::create_directories(blocked);  // the file's place is taken by a directory
    Preferences prefs(blocked);
    // Opening the store on a directory has already logged a warning, which is dropped here so that
    // the checks see what Save reports.
    log->Clear();
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Save());
    auto errors = log->Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(blocked.string()), std::string::npos) << errors[0];
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    // The folder holds just the directory that blocks the path, so the failed write cleaned up
    // after itself.
    EXPECT_EQ(Names(blocked.parent_path()), std::vector<std::string>{"Preferences.json"})
        << "no temporary left";

    fs::remove(blocked);
    // No value is set again before this call. It can succeed with the right content only because
    // the failed save kept the change pending.
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Preferences(blocked).GetInt("a"), 1);
}

TEST_F(PreferencesTest, MissingFileStartsEmptyWithoutAWarning) {
    // Not even the parent folders exist. That is the normal state on a first start, so it is
    // silent, unlike a file that is there but broken.
    Preferences prefs(directory / "not" / "yet" / "there.json");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(log->entries.empty());
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save()) << "the directory is created on the first save";
    EXPECT_EQ(Preferences(prefs.File()).GetInt("a"), 1);
}

TEST_F(PreferencesTest, BrokenFileStartsEmptyWithOneWarningAndIsKeptUntilTheNextSave) {
    struct Case {
        const char* name;
        std::string content;
        const char* why;
    };
    // The "garbage" literal is split because a hex escape takes in all hex digits that follow, and
    // the E of "ELF" is one. The 200000 brackets would exhaust the stack if parsing or cleanup
    // recursed once per level. 1e400 is too large even for a double, so the parser rejects the
    // whole document rather than one entry.
    const std::vector<Case> cases{
        {"empty", "", "is empty"},
        {"whitespace", " \n\t\n", "is empty"},
        {"garbage",
         "\x7f"
         "ELF\x01\x02garbage",
         "is not valid JSON"},
        {"truncated", R"({"a": {"int": 1}, "b": {"str)", "is not valid JSON"},
        {"trailing text", R"({"a": {"int": 1}} and more)", "is not valid JSON"},
        {"bad utf-8", "{\"a\": {\"string\": \"\xff\xfe\"}}", "is not valid JSON"},
        {"number overflow", R"({"a": {"float": 1e400}})", "is not valid JSON"},
        {"deep nesting", std::string(200000, '[') + std::string(200000, ']'),
         "must hold a JSON object, not array"},
        {"deep unclosed", std::string(200000, '{'), "is not valid JSON"},
        {"array", R"([{"int": 1}])", "must hold a JSON object, not array"},
        {"string", R"("prefs")", "must hold a JSON object, not string"},
        {"null", "null", "must hold a JSON object, not null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's log lives through the loop, and OnlyWarning() wants exactly one warning
        // per case.
        log->Clear();
        WriteText(file, c.content);

        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("a"));
        std::string warning = OnlyWarning();
        EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.why), std::string::npos) << warning;

        // The load left no unsaved change, so this save succeeds without touching the file, and
        // its content can still be rescued by hand.
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(ReadText(file), c.content) << "an unchanged store leaves the broken file alone";

        prefs.SetInt("fresh", 1);
        // The first real change replaces the broken text as a whole; nothing of it is merged into
        // the new file.
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Json::parse(ReadText(file)), Json::parse(R"({"fresh": {"int": 1}})"));
    }
}

TEST_F(PreferencesTest, UnreadableFileStartsEmptyWithAWarning) {
    fs::create_directories(file);  // a directory where the file should be
    Preferences prefs(file);
    // Something does exist at the path, so this is reported, unlike a missing file.
    EXPECT_NE(OnlyWarning().find("not a regular file"), std::string::npos);
}

TEST_F(PreferencesTest, MalformedEntryIsSkippedAndTheRestKept) {
    struct Case {
        std::string entry;
        const char* why;
    };
    // The int limits are missed by one on each side: 2147483648 is INT_MAX + 1 and -2147483649 is
    // INT_MIN - 1. 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were narrowed
    // without a check. 1e300 is a valid double but too large for a float, so it costs one entry
    // and not the document.
    const std::vector<Case> cases{
        {R"(5)", "expected an object with one member"},
        {R"({})", "expected an object with one member"},
        {R"({"int": 1, "float": 2.0})", "expected an object with one member"},
        {R"({"bool": true})", "unknown kind"},
        {R"({"int": 1.5})", "the int is not an integer"},
        {R"({"int": "1"})", "the int is not an integer"},
        {R"({"int": 2147483648})", "the int is out of range"},
        {R"({"int": -2147483649})", "the int is out of range"},
        {R"({"int": 18446744073709551615})", "the int is out of range"},
        {R"({"float": 1e300})", "the float is out of range"},
        {R"({"float": "fast"})", "the float is not a number"},
        {R"({"float": null})", "the float is not a number"},
        {R"({"string": 5})", "the string is not text"},
        {(R"({"string": )" + std::string(10000, '[') + std::string(10000, ']') + "}"),
         "the string is not text"},
    };
    for (const auto& c : cases) {
        // The trace is cut to 40 characters because the last entry is 20000 brackets long.
        SCOPED_TRACE(c.entry.substr(0, 40));
        log->Clear();
        // The bad entry has good ones on both sides, so a loader that stopped at the first problem
        // would lose "name" and "volume".
        const std::string content = std::string(R"({"good": {"int": 7}, "bad": )") + c.entry +
                                    R"(, "name": {"string": "Ada"}, "volume": {"float": 1}})";
        WriteText(file, content);

        Preferences prefs(file);
        EXPECT_FALSE(prefs.HasKey("bad"));
        EXPECT_EQ(prefs.GetInt("good"), 7);
        EXPECT_EQ(prefs.GetString("name"), "Ada");
        EXPECT_EQ(prefs.GetFloat("volume"), 1.0f) << "an integer number is accepted as a float";
        std::string warning = OnlyWarning();
        EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
        // The closing bracket is left out of the match, so the reason may go on after the expected
        // words.
        EXPECT_NE(warning.find("skipped 1 malformed entry: 'bad' (" + std::string(c.why)), std::string::npos)
            << warning;
        // A skipped entry does not count as a change, so it stays in the file until something else
        // is saved.
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(ReadText(file), content);
    }
}

TEST_F(PreferencesTest, DeleteAllClearsAFileWhoseEntriesWereAllSkipped) {
    const std::string content = R"({"a": {"bool": true}})";
    WriteText(file, content);
    Preferences prefs(file);
    // The store looks empty in memory, yet the file still holds the skipped entry. DeleteAll must
    // count as a change here, or Save would leave that entry in place.
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Json::parse(ReadText(file)), Json::object());
}

TEST_F(PreferencesTest, ManyMalformedEntriesGiveOneBoundedWarning) {
    // None of the 1000 bad values is an object, so each is malformed. The good entry shows that
    // their number does not stop the load.
    Json document = Json::object();
    // Long keys too: the warning shows a shortened form of each.
    for (int i = 0; i < 1000; ++i)
        document["bad" + std::to_string(i) + std::string(1000, 'k')] = Json::array();
    document["good"] = {{"int", 1}};
    WriteText(file, document.dump());

    Preferences prefs(file);
    EXPECT_EQ(prefs.GetInt("good"), 1);
    std::string warning = OnlyWarning();
    EXPECT_NE(warning.find("skipped 1000 malformed entries"), std::string::npos);
    // 1000 skipped less 995 leaves five entries described in the message.
    EXPECT_NE(warning.find("and 995 more"), std::string::npos);
    // Each bad key is over 1000 characters long, so five of them in full would already pass this
    // limit.
    EXPECT_LT(warning.size(), 2000u);
}

TEST_F(PreferencesTest, TextThatIsNotUtf8IsSavedReplacedWithAWarning) {
    Preferences prefs(file);
    // The byte 0xFF cannot occur in UTF-8. One bad string must not make the whole save fail, so
    // "other" is checked as well.
    prefs.SetString("name", "Ad\xff");
    prefs.SetInt("other", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_NE(OnlyWarning().find("\"name\""), std::string::npos);

    Preferences reloaded(file);
    // The bad byte comes back as EF BF BD, the UTF-8 form of the replacement character U+FFFD.
    EXPECT_EQ(reloaded.GetString("name"), "Ad\xEF\xBF\xBD");
    EXPECT_EQ(reloaded.GetInt("other"), 1);
}

TEST_F(AtomicFileTest, WritesReplacesAndLeavesNoTemporaryBehind) {
    // Neither "deep" nor "er" exists yet; the write has to create both.
    const fs::path target = directory / "deep" / "er" / "save.dat";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, "first", &error)) << error;
    EXPECT_EQ(ReadText(target), "first");

    // The length of 10 is three special bytes and the seven of " second". It keeps the leading nul
    // from ending the text, and the space ends the hex escape.
    const std::string binary("\0\x01\xff second", 10);
    ASSERT_TRUE(WriteFileAtomically(target, binary, &error)) << error;
    EXPECT_EQ(ReadText(target), binary);
    // Empty content is a valid write that empties the file, not a request to skip it.
    ASSERT_TRUE(WriteFileAtomically(target, "", &error)) << error;
    EXPECT_EQ(ReadText(target), "");
    EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{"save.dat"});
}

TEST_F(AtomicFileTest, ReplacementKeepsThePermissionsOfTheOldFile) {
    const fs::path target = directory / "save.dat";
    WriteText(target, "old");
    // The write renames a new file over the old one, and a new file does not take over the old
    // mode by itself.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, "new", &error)) << error;
    // The mask limits the comparison to the read, write and execute bits.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(AtomicFileTest, FailureLeavesTheOldStateAndNoTemporary) {
    struct Case {
        const char* name;
        fs::path target;
        const char* why;
    };
    // A directory in the target's place makes the final rename fail; a regular file in
    // the parent's place makes creating the directory fail.
    WriteText(directory / "plain", "plain content");
    // The directory is not empty, so the test can also show that a failed replacement leaves its
    // content alone.
    fs::create_directories(directory / "taken" / "inner");
    WriteText(directory / "taken" / "inner" / "keep", "kept");
    // The last target ends in a separator and so has an empty file name, which must be refused
    // before anything is created.
    const std::vector<Case> cases{
        {"target is a directory", directory / "taken", "replacing the file failed"},
        {"parent is a file", directory / "plain" / "save.dat", "cannot create directory"},
        {"no file name", directory / "dir" / "", "names no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.target, "new content", &error));
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        // The unchanged listing shows that no temporary was left and that the refused target did
        // not create "dir".
        EXPECT_EQ(Names(directory), (std::vector<std::string>{"plain", "taken"}));
        EXPECT_EQ(ReadText(directory / "plain"), "plain content");
        EXPECT_EQ(ReadText(directory / "taken" / "inner" / "keep"), "kept");
    }
    EXPECT_FALSE(WriteFileAtomically(directory / "taken", "x", nullptr)) << "the error text is optional";
}

TEST_F(AtomicFileTest, UnwritableDirectoryLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the super-user";
    const fs::path target = directory / "locked" / "save.dat";
    fs::create_directories(target.parent_path());
    WriteText(target, "old");
    // Without write permission the folder can be listed and entered, but no file can be created in
    // it. The old file itself stays writable, so writing in place would have worked; the failure
    // comes from making the temporary first.
    fs::permissions(target.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, "new", &error));
    EXPECT_NE(error.find("temporary file"), std::string::npos) << error;
    EXPECT_EQ(ReadText(target), "old");
    EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{"save.dat"});
}

TEST_F(AtomicFileTest, ReadWholeFileReportsWhatStopsIt) {
    WriteText(directory / "ten", "0123456789");
    std::string error;
    auto bytes = ReadWholeFile(directory / "ten", &error);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "0123456789");
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9 in the table
    // below.
    EXPECT_TRUE(ReadWholeFile(directory / "ten", &error, 10));

    struct Case {
        const char* name;
        fs::path file;
        size_t limit;
        const char* why;
        ReadFailure failure;
    };
    ::mkfifo((directory / "pipe").c_str(), 0600);
    // Opening a pipe that has no writer normally blocks, so it must be recognised instead of read.
    // A path below a regular file fails for another reason than a missing name, hence CannotRead
    // and not Missing: a caller may start fresh on Missing, but not on the other failures.
    const std::vector<Case> cases{
        {"missing", directory / "missing", SIZE_MAX, "cannot open", ReadFailure::Missing},
        {"directory", directory, SIZE_MAX, "not a regular file", ReadFailure::NotAFile},
        {"pipe", directory / "pipe", SIZE_MAX, "not a regular file", ReadFailure::NotAFile},
        {"too large", directory / "ten", 9, "larger than 9 bytes", ReadFailure::TooLarge},
        {"below a file", directory / "ten" / "x", SIZE_MAX, "cannot open", ReadFailure::CannotRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        // Both outputs are reset for each case, so a value left from the one before cannot satisfy
        // the checks.
        ReadFailure failure = ReadFailure::None;
        EXPECT_FALSE(ReadWholeFile(c.file, &error, c.limit, &failure));
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(failure, c.failure);
    }
}

TEST_F(AtomicFileTest, AWriteSweepsTheTemporariesThatInterruptedWritesLeftBehind) {
    // A pid no process can have, this process's own, and a live process's (the one that started us).
    const std::string gone = std::to_string(std::numeric_limits<pid_t>::max());
    const std::string self = std::to_string(::getpid());
    const std::string live = std::to_string(::getppid());
    struct Case {
        std::string name;
        bool old;
        bool swept;
    };
    // A temporary is named with a dot, the target's name, a process id, a number and ".tmp". Names
    // that miss this pattern in any part must survive, even when they are old.
    const std::vector<Case> cases{
        {".save.dat." + gone + ".17.tmp", false, true},   // its writer is gone
        {".save.dat." + self + ".17.tmp", false, true},   // ours, and no write of ours uses it
        {".save.dat." + live + ".17.tmp", false, false},  // a live writer may be about to rename it
        {".save.dat." + live + ".18.tmp", true, true},    // but no write takes an hour
        {".save.dat.tmp", true, false},                   // not our naming
        {".other.dat." + gone + ".1.tmp", true, false},   // another target's
        {"save.dat." + gone + ".1.tmp", true, false},
        {".save.dat." + gone + ".x1.tmp", true, false},
        {".save.dat." + gone + ".1.tmp.keep", true, false},
    };
    for (const auto& c : cases) {
        WriteText(directory / c.name, "left behind");
        // One hour is the age limit itself; by the time the write looks at the file, it is
        // slightly older than that.
        if (c.old) fs::last_write_time(directory / c.name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    std::string error;
    // There is no separate cleanup call: the sweep is part of an ordinary write to the same
    // target.
    ASSERT_TRUE(WriteFileAtomically(directory / "save.dat", "new", &error)) << error;
    for (const auto& c : cases) EXPECT_EQ(fs::exists(directory / c.name), !c.swept) << c.name;
    EXPECT_EQ(ReadText(directory / "save.dat"), "new");
    // The three are the file of the dead process, our own, and the old one of the live process.
    EXPECT_EQ(log->Messages(LogLevel::Info).size(), 3u) << "each removal is told";
}

// Sets or clears an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
public:
    // The name is kept as a pointer, so it must outlive the object; string literals do. The
    // environment belongs to the whole process, so no other thread should read it meanwhile.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before Apply runs, because setting the variable may invalidate
        // the text that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        Apply(value);
    }
    // If the variable was not set before, old_ is empty and the variable is removed again rather
    // than set to empty text.
    ~ScopedEnvironment() { Apply(old_); }
    // A copy would put the old value back a second time, perhaps after another scope had changed
    // it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // No value and an empty value are different states, and the cases below test both: the first
    // unsets the variable, the second sets it to empty text.
    void Apply(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(DataDirectoryTest, ResolutionFollowsOptionThenXdgThenHomeThenCurrentDirectory) {
    const fs::path current = fs::current_path();
    struct Case {
        const char* name;
        std::optional<std::string> option;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        fs::path expected;
    };
    // An option is taken as given, relative or not, and without the application name. The other
    // sources get the name appended, and a relative path in either variable is passed over in
    // favour of the next source.
    const std::vector<Case> cases{
        {"option wins", "custom/dir", "/xdg", "/home/u", "custom/dir"},
        {"empty option counts as none", "", "/xdg", "/home/u", "/xdg/PuffRun"},
        {"xdg data home", std::nullopt, "/xdg", "/home/u", "/xdg/PuffRun"},
        {"relative xdg is ignored", std::nullopt, "relative/xdg", "/home/u", "/home/u/.local/share/PuffRun"},
        {"empty xdg is ignored", std::nullopt, "", "/home/u", "/home/u/.local/share/PuffRun"},
        {"home", std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/PuffRun"},
        {"relative home is ignored", std::nullopt, std::nullopt, "u", current / "PuffRun"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, current / "PuffRun"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or cleared for each case, so the real environment of the user
        // cannot decide the result. They are restored at the end of the round.
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(ResolveDataDirectory(c.option, "PuffRun"), c.expected);
    }
}

TEST_F(DataDirectoryTest, EnsureDirectoryCreatesNestedFoldersAndRejectsFiles) {
    std::string error;
    const fs::path nested = directory / "a" / "b" / "c";
    ASSERT_TRUE(EnsureDirectory(nested, &error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(EnsureDirectory(nested, &error)) << "an existing directory is fine";

    WriteText(directory / "file", "x");
    // The three are a path taken by a file, a path below a file, and an empty path.
    for (const fs::path& bad : {directory / "file", directory / "file" / "sub", fs::path()}) {
        SCOPED_TRACE(bad.string());
        error.clear();
        EXPECT_FALSE(EnsureDirectory(bad, &error));
        EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
        // Searching for the empty path's text succeeds in any message, so for that case this check
        // is the one that demands an error text.
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace engine
