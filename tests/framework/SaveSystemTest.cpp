// The save system: first run, round trips in both formats, backup recovery, bad files, pauses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <limits>

#include "engine/content/TypeRegistration.h"
#include "framework/BaseSystem.h"
#include "framework/save/Base64.h"
#include "framework/save/SaveCodec.h"
#include "tests/framework/FrameworkFixture.h"

using TolvarGames::Core::Tolvar;
using TolvarGames::Save::Base64;
using TolvarGames::Save::SavedAsAttribute;
using TolvarGames::Save::SaveFormat;
using TolvarGames::Save::SaveSystem;

namespace {

// A nested saved value. It is stored as an object of named members and is refused as a whole when
// one is absent, so a saved {"FinalScore": 3} leaves both fields of the old value alone.
struct BestScores {
    double FinalScore = 0;
    double BestScore = 0;
    // Pairs the name used in the save data with the member it fills. The names are part of the
    // file format: renaming one makes values saved earlier unreadable for this type.
    static constexpr auto SaveMembers = std::tuple{std::pair{"FinalScore", &BestScores::FinalScore},
                                                   std::pair{"BestScore", &BestScores::BestScore}};
    friend bool operator==(const BestScores&, const BestScores&) = default;
};

// One saved field of every kind the game stores.
class KeeperSystem final : public TolvarGames::Core::BaseSystem<KeeperSystem> {
public:
    // These defaults differ on purpose from the member initialisers below (level 1 against 0,
    // ratio 0.5 against 0), so a test that finds level 1 knows this method ran and that no saved
    // value replaced it.
    void SetDefaults() override {
        BaseSystem::SetDefaults();
        level = 1;
        ratio = 0.5;
        enabled = true;
        history = {};
        scores = BestScores{};
        bonus = BestScores{1, 2};
    }
    // Counts completed loads: 0 after a first run, 1 after a bring-up that found data, 2 after a
    // resume on top of that. The count is not declared as saved, so saving and loading leave it
    // alone.
    void PostLoad() override { ++postLoads; }
    // Ties each key to its field. The tests write the same keys by hand into JSON files and
    // compare them in warnings, so a key changed here has to change there too.
    static void DeclareSaved(TolvarGames::Save::SavedFields<KeeperSystem>& saved) {
        saved.Add(SavedAsAttribute("Tolvar.Test.Level"), &KeeperSystem::level)
            .Add(SavedAsAttribute("Tolvar.Test.Ratio"), &KeeperSystem::ratio)
            .Add(SavedAsAttribute("Tolvar.Test.Enabled"), &KeeperSystem::enabled)
            .Add(SavedAsAttribute("Tolvar.Test.History"), &KeeperSystem::history)
            .Add(SavedAsAttribute("Tolvar.Test.Scores"), &KeeperSystem::scores)
            .Add(SavedAsAttribute("Tolvar.Test.Bonus"), &KeeperSystem::bonus);
    }

    int level = 0;
    double ratio = 0;
    bool enabled = false;
    std::vector<std::string> history;
    BestScores scores;
    // The one field that can hold no value, which is how the tests reach the refusal of a null.
    // Its default of {1, 2} gives the save data an earlier value to fall back on.
    std::optional<BestScores> bonus;
    int postLoads = 0;
};

// Lowers the capabilities that let the super-user read and write any file, for the life of the
// object, so that file permissions stop this process as they stop a player's.
class FilePermissionsApply {
public:
    // Works in two steps: read the current sets into saved_, then apply a copy with two bits
    // cleared. If either call fails, active_ stays false and the destructor changes nothing. For
    // an ordinary user the bits are already clear and the call still succeeds.
    FilePermissionsApply() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Both capabilities have numbers below 32 (1 and 2), so they sit in the first of the two
        // 32-bit words and the mask clears the value 6. Only the effective set is lowered; the
        // permitted set stays whole, since without it the destructor could not raise the bits
        // again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FilePermissionsApply() {
        if (active_) ::syscall(SYS_capset, &header_, saved_);
    }
    // A copy would put the capabilities back when it died, while the first object still counted on
    // them being lowered.
    FilePermissionsApply(const FilePermissionsApply&) = delete;
    FilePermissionsApply& operator=(const FilePermissionsApply&) = delete;
    bool Active() const { return active_; }

private:
    // Version 3 of the interface splits the sets over two data structs, hence the arrays of two.
    // The 0 is a thread id meaning the calling thread, so other threads keep their capabilities.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool active_ = false;
};

class SaveSystemTest : public testsupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        engine::RegisterType<KeeperSystem>("TolvarGames.Tests.KeeperSystem");
    }
    // Restart calls this again on the new engine, after the process state was reset. Without the
    // override the keeper's type would be unknown after a restart and Keeper() could not bring it
    // up.
    void RegisterTypes() override {
        FrameworkTest::RegisterTypes();
        engine::RegisterType<KeeperSystem>("TolvarGames.Tests.KeeperSystem");
    }
    // The first call in a run brings up the registry, the save system and the keeper, and thereby
    // loads the save. Files, preferences and the AppSystem must therefore be in place before it;
    // later calls return the running system.
    KeeperSystem* Keeper() { return Tolvar::GetSystem<KeeperSystem>(); }
    // Each value set here differs from its default, so a field that was not really saved and
    // loaded shows up in the comparison. The bonus stays at its default of {1, 2}.
    void Fill(KeeperSystem& keeper) {
        keeper.level = 7;
        keeper.ratio = 3.0;  // a whole double must come back a double
        keeper.enabled = false;
        keeper.history = {"A.First", "A.Second"};
        keeper.scores = {12.5, 99};
    }
};

TEST_F(SaveSystemTest, AFirstRunKeepsTheDefaultsForTheWholeRunAlsoAfterPauseAndResume) {
    KeeperSystem* keeper = Keeper();
    EXPECT_TRUE(Saves()->IsFirstRun());
    // Told once, as news rather than a fault, though the empty save data is read again for every
    // system that comes up before one with saved fields.
    const auto infos = log->Messages(engine::LogLevel::Info);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "First run..."), 1);
    EXPECT_FALSE(log->Contains(engine::LogLevel::Warning, "First run..."));
    EXPECT_EQ(keeper->level, 1);
    EXPECT_EQ(keeper->postLoads, 0);
    // The pause saves 3, then the field moves to 4. A resume that loaded the save would bring back
    // 3 and raise postLoads.
    keeper->level = 3;
    engine->SendApplicationPause(true);
    keeper->level = 4;
    engine->SendApplicationPause(false);
    EXPECT_EQ(keeper->level, 4) << "a first run loads nothing, also on resume";
    EXPECT_EQ(keeper->postLoads, 0);
}

TEST_F(SaveSystemTest, ResumeReadsTheFileAgainAndEverySystemReloads) {
    WriteFile(SaveFile(), R"({"Tolvar.Test.Level": 2})");
    KeeperSystem* keeper = Keeper();
    ASSERT_EQ(keeper->level, 2);
    keeper->level = 8;
    engine->SendApplicationPause(true);
    // Must come after the pause, which itself writes level 8 to this file. The field is then set
    // to 0, so the 11 expected below can have come from nowhere but the changed file.
    WriteFile(SaveFile(), R"({"Tolvar.Test.Level": 11})");  // changed while in the background
    keeper->level = 0;
    engine->SendApplicationPause(false);
    EXPECT_EQ(keeper->level, 11);
    EXPECT_EQ(keeper->postLoads, 2);
}

TEST_F(SaveSystemTest, EveryKindComesBackUnchangedInBothFormats) {
    for (SaveFormat format : {SaveFormat::JSON, SaveFormat::Binary}) {
        SCOPED_TRACE(format == SaveFormat::JSON ? "JSON" : "Binary");
        // Clears what the previous format left behind; otherwise the second pass would start from
        // a file and a backup in the other encoding.
        RestartWithoutSavedData(format);
        Fill(*Keeper());
        Restart();
        // Has to come before Keeper(): the save system asks the AppSystem for the format, and the
        // file must be read in the format it was written in.
        PlaceAppSystem(format);
        KeeperSystem* keeper = Keeper();
        EXPECT_FALSE(Saves()->IsFirstRun());
        EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Loading from local..."));
        EXPECT_EQ(keeper->level, 7);
        EXPECT_EQ(keeper->ratio, 3.0);
        EXPECT_FALSE(keeper->enabled);
        EXPECT_THAT(keeper->history, testing::ElementsAre("A.First", "A.Second"));
        EXPECT_EQ(keeper->scores, (BestScores{12.5, 99}));
        EXPECT_EQ(keeper->postLoads, 1);
        const auto& data = *Saves()->GetSaveData();
        // Checks the kind of number as well as its value. A ratio of 3.0 written as plain 3 would
        // come back as an integer, and comparing values alone would not show it.
        EXPECT_TRUE(data.at("Tolvar.Test.Level").is_number_integer());
        EXPECT_TRUE(data.at("Tolvar.Test.Ratio").is_number_float());
        EXPECT_EQ(Base64::Encode(ReadFile(SaveFile())), Backup()) << "the backup holds the file's bytes";
    }
}

TEST_F(SaveSystemTest, EveryPauseRewritesFileAndBackupWithIdenticalBytes) {
    Fill(*Keeper());
    engine->SendApplicationPause(true);
    const std::string first = ReadFile(SaveFile());
    const std::string firstBackup = Backup();
    // With the file gone, the next save is built from data that went through the backup. Equal
    // bytes then show that loading and saving again changes neither key order nor number format.
    std::filesystem::remove(SaveFile());
    engine->SendApplicationPause(false);  // resume reads the backup
    engine->SendApplicationPause(true);
    EXPECT_EQ(ReadFile(SaveFile()), first);
    EXPECT_EQ(Backup(), firstBackup);
    EXPECT_EQ(Base64::Encode(first), firstBackup);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Saving data to local..."));
}

// A pause that changed nothing leaves the file as it is (no new file, no syncs); one that changed
// something, or finds the file gone, writes it.
TEST_F(SaveSystemTest, AnUnchangedSaveLeavesTheFileAsItIs) {
    Fill(*Keeper());
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    const std::string first = ReadFile(SaveFile());
    struct stat before {};
    ASSERT_EQ(::stat(SaveFile().c_str(), &before), 0);
    engine->SendApplicationPause(true);
    struct stat after {};
    ASSERT_EQ(::stat(SaveFile().c_str(), &after), 0);
    // Replacing the file with a freshly written one would give the path another inode number, so
    // an equal number shows that the second pause did not swap the file, even though it still logs
    // the save.
    EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
    EXPECT_EQ(ReadFile(SaveFile()), first);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "Saving data to local..."));

    engine->SendApplicationPause(false);
    // Set after the resume, because the resume reloads the fields from the file and would
    // overwrite a change made earlier.
    Keeper()->level = 9;
    engine->SendApplicationPause(true);
    EXPECT_THAT(ReadFile(SaveFile()), testing::HasSubstr("\"Tolvar.Test.Level\":9"));
    // The data is the same as at the last save, so comparing contents alone would skip the write.
    // The resume gets level 9 from the backup, and the pause must notice that the file is gone.
    std::filesystem::remove(SaveFile());
    engine->SendApplicationPause(false);
    engine->SendApplicationPause(true);
    EXPECT_THAT(ReadFile(SaveFile()), testing::HasSubstr("\"Tolvar.Test.Level\":9")) << "written again once gone";
}

TEST_F(SaveSystemTest, ABadFileFallsBackToTheBackupThenToDefaults) {
    // A reader that recurses once per level without a limit would run out of stack at 100000
    // levels. The binary twin in the table repeats 0x81, an array of one element, and ends before
    // the innermost element.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The whole input is 12 bytes long, so the claimed size must not be used to reserve memory. It
    // has to end as a reading error like the other cases.
    std::string hugeCbor = "\xa1\x61k\x9b";  // {"k": array claiming 2^64-1 entries}
    hugeCbor += std::string(8, '\xff');
    const struct {
        const char* name;
        std::string bytes;
        SaveFormat format;
    } cases[] = {
        {"empty", "", SaveFormat::JSON},
        {"truncated", R"({"Tolvar.Test.Level": 7, "Tolvar.Te)", SaveFormat::JSON},
        {"garbage", "\x01\x02not a save\xff", SaveFormat::JSON},
        {"deep nesting", "{\"k\": " + deep + "}", SaveFormat::JSON},
        {"deep nesting, binary", std::string(100000, '\x81'), SaveFormat::Binary},
        {"huge size, binary", hugeCbor, SaveFormat::Binary},
        {"not an object", "[1, 2, 3]", SaveFormat::JSON},
    };
    // Level 9 differs from the default of 1, so the level alone tells whether the backup or the
    // defaults were used.
    const std::string good = R"({"Tolvar.Test.Level": 9})";
    for (const auto& c : cases) {
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? ", backup present" : ", no backup"));
            // Restarts without a pause, so the previous case does not save on its way out.
            // Deleting the preferences then drops its backup too.
            Restart(false);
            engine->GetPreferences().DeleteAll();
            std::string backupBytes = good;
            // The backup is decoded in the same format as the file, so a binary case needs its
            // backup in CBOR. A JSON text here would fail as well and hide the fallback.
            if (c.format == SaveFormat::Binary) {
                auto bytes = nlohmann::json::to_cbor(nlohmann::json::parse(good));
                backupBytes.assign(bytes.begin(), bytes.end());
            }
            if (withBackup) engine->GetPreferences().SetString("PuffRun_BACKUP", Base64::Encode(backupBytes));
            WriteFile(SaveFile(), c.bytes);
            PlaceAppSystem(c.format);
            KeeperSystem* keeper = Keeper();
            // The rfind call with position 0 tests for a prefix. Using front() also requires the
            // reading error to be the first warning, ahead of those about the backup.
            EXPECT_EQ(log->Messages(engine::LogLevel::Warning).front().rfind("Reading error: ", 0), 0u);
            EXPECT_EQ(keeper->level, withBackup ? 9 : 1);
            // A bad file alone does not make a first run. With a usable backup the run counts as a
            // continued one; only when both fail do the defaults and the first-run message apply.
            EXPECT_EQ(Saves()->IsFirstRun(), !withBackup);
            EXPECT_EQ(log->Contains(engine::LogLevel::Info, "First run..."), !withBackup);
        }
    }
}

TEST_F(SaveSystemTest, MissingFileWithBackupLoadsTheBackupAndTheNextPauseWritesTheFile) {
    engine->GetPreferences().SetString("PuffRun_BACKUP", Base64::Encode(R"({"Tolvar.Test.Level": 5})"));
    EXPECT_EQ(Keeper()->level, 5);
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Warning, "Loading from the preferences backup 'PuffRun_BACKUP'..."));
    engine->SendApplicationPause(true);
    EXPECT_THAT(ReadFile(SaveFile()), testing::HasSubstr("\"Tolvar.Test.Level\":5"));
}

TEST_F(SaveSystemTest, UnknownKeysStayAbsentKeysTakeDefaultsWrongKindsKeepTheField) {
    WriteFile(SaveFile(),
              R"({"Tolvar.Old.Gone": "kept", "Tolvar.Test.Level": "seven", "Tolvar.Test.Ratio": 2.5,
                              "Tolvar.Test.Scores": {"FinalScore": 3}, "Tolvar.Test.History": ["X.Y"]})");
    KeeperSystem* keeper = Keeper();
    EXPECT_EQ(keeper->level, 1);
    // FinalScore 3 was present and valid, yet it is not applied: a struct is taken whole or not at
    // all, so no mix of saved and default members can arise.
    EXPECT_EQ(keeper->scores, BestScores{});
    EXPECT_EQ(keeper->ratio, 2.5);
    EXPECT_THAT(keeper->history, testing::ElementsAre("X.Y"));
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Warning,
                      "Loading error: saved value of 'Tolvar.Test.Level' does not fit its field (expected an "
                      "int, found string); the field keeps its value."));
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Warning,
                      "Loading error: saved value of 'Tolvar.Test.Scores' does not fit its field (missing "
                      "member 'BestScore'); the field keeps its value."));
    engine->SendApplicationPause(true);
    auto written = nlohmann::json::parse(ReadFile(SaveFile()));
    // No field claims this key, yet it survives the rewrite, because saving updates the loaded
    // data instead of building it anew from the declared fields. The unfit "seven", whose key does
    // belong to a field, is replaced by the field's 1.
    EXPECT_EQ(written["Tolvar.Old.Gone"], "kept");
    EXPECT_EQ(written["Tolvar.Test.Enabled"], true) << "an absent key gets the default written";
    EXPECT_EQ(written["Tolvar.Test.Level"], 1);
}

TEST_F(SaveSystemTest, NullValuesAndEmptyKeysAreRefusedWithWarnings) {
    KeeperSystem* keeper = Keeper();
    SaveSystem* saves = Saves();
    keeper->bonus.reset();
    saves->SaveAll();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Value is null"));
    // The fallback passed here is {0, 0}, so getting {1, 2} shows that the value stored from the
    // defaults is still there and was not erased by the empty optional.
    EXPECT_EQ(saves->Get<BestScores>("Tolvar.Test.Bonus", {}), (BestScores{1, 2}))
        << "the earlier value stays";

    saves->Set<int>("", 3);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Key is null or empty"));
    EXPECT_EQ(saves->Get<int>("", 4), 4);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning,
                              "Key is null or empty. Returning default value for requested type."));
    // A default fills an absent key and does not replace a present one, so the second call with 20
    // has no effect and 10 remains.
    saves->SetDefault<double>("Tolvar.Currency.Coins", 10);
    saves->SetDefault<double>("Tolvar.Currency.Coins", 20);
    EXPECT_EQ(saves->Get<double>("Tolvar.Currency.Coins", 0), 10);

    // With a null system the type has to be named explicitly, since the messages take the name
    // from the type and not from an object. The expected texts pin the spelling: as registered
    // when loading, in capitals when saving.
    saves->Load<KeeperSystem>(nullptr);
    saves->Save<KeeperSystem>(nullptr);
    saves->SaveDefaults<KeeperSystem>(nullptr);
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Warning, "Loading error: TolvarGames.Tests.KeeperSystem is null."));
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Warning, "Saving error: TOLVARGAMES.TESTS.KEEPERSYSTEM is null."));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning,
                              "Saving defaults error: TOLVARGAMES.TESTS.KEEPERSYSTEM is null."));
}

TEST_F(SaveSystemTest, AnUnwritableFileStillWritesTheBackup) {
    // Save.dat becomes a directory with something in it, so it can neither be opened for writing
    // nor be replaced by a file. This makes the write fail without relying on permissions.
    std::filesystem::create_directories(SaveFile() / "in-the-way");  // a directory where the file goes
    Keeper()->level = 6;
    engine->SendApplicationPause(true);
    auto warnings = log->Messages(engine::LogLevel::Warning);
    EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.rfind("Writing error: ", 0) == 0; }));
    auto backup = Base64::Decode(Backup());
    ASSERT_TRUE(backup.has_value());
    EXPECT_THAT(*backup, testing::HasSubstr("\"Tolvar.Test.Level\":6"));
}

TEST_F(SaveSystemTest, AFileThatCannotBeReadIsKeptWhereACorruptOneIsReplaced) {
    const std::string good = R"({"Tolvar.Currency.Coins":40.0,"Tolvar.Test.Level":9})";
    const struct {
        const char* name;
        std::string bytes;
        // Separates two failures that look alike to the player. Unreadable bytes may still be a
        // good save and must be kept; corrupt bytes were read and found useless, so the next pause
        // may replace them.
        bool readable;
    } cases[] = {{"cannot be read", good, false}, {"corrupt", "{\"Tolvar.Test.Le", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(false);
        engine->GetPreferences().DeleteAll();
        WriteFile(SaveFile(), c.bytes);
        {
            // Must be active before the permissions are taken away and the file is read, or a test
            // run as super-user would read the file regardless. The block ends after the pause, so
            // the save attempt runs under the same limits.
            FilePermissionsApply permissions;
            if (!permissions.Active()) GTEST_SKIP() << "cannot lower this process's file capabilities";
            if (!c.readable) std::filesystem::permissions(SaveFile(), std::filesystem::perms::none);
            EXPECT_EQ(Keeper()->level, 1);
            EXPECT_EQ(Saves()->IsFileUnreadable(), !c.readable);
            engine->SendApplicationPause(true);
        }
        // Gives the owner access again, which needs no extra capability. The checks below and the
        // restart at the end have to read the file.
        std::filesystem::permissions(SaveFile(), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_write);
        if (c.readable) {
            EXPECT_THAT(ReadFile(SaveFile()), testing::HasSubstr("\"Tolvar.Test.Level\":1"));
            continue;
        }
        EXPECT_EQ(ReadFile(SaveFile()), good) << "the pause overwrote a save it could not read";
        EXPECT_TRUE(log->Contains(engine::LogLevel::Warning,
                                  "The save file '" + SaveFile().string() +
                                      "' could not be read; it is kept and will not be overwritten."));
        EXPECT_THAT(*Base64::Decode(Backup()), testing::HasSubstr("\"Tolvar.Test.Level\":1"))
            << "the backup is still written";
        // By now the backup holds level 1 and the file holds 9. Getting 9 shows that a readable
        // file wins over the backup. The restart sends no pause, which would save once more.
        Restart(false);
        EXPECT_EQ(Keeper()->level, 9) << "readable again, the kept save comes back";
    }
}

TEST_F(SaveSystemTest, ASecondSaveSystemNeitherWritesNorReloads) {
    WriteFile(SaveFile(), R"({"Tolvar.Currency.Coins": 12.0, "Tolvar.Old.Gone": "kept"})");
    KeeperSystem* keeper = Keeper();
    SaveSystem* registered = Saves();
    // Its data stays empty. If it saved at the pause, the coins and the unknown key would vanish
    // from the file; if it reloaded at the resume, postLoads would reach 3 instead of 2.
    SaveSystem* second = Place<SaveSystem>("Second");  // fails to register, never reads the file
    ASSERT_NE(second, registered);
    keeper->level = 3;
    engine->SendApplicationPause(true);
    auto written = nlohmann::json::parse(ReadFile(SaveFile()));
    EXPECT_EQ(written["Tolvar.Currency.Coins"], 12.0);
    EXPECT_EQ(written["Tolvar.Old.Gone"], "kept");
    EXPECT_EQ(written["Tolvar.Test.Level"], 3);
    EXPECT_EQ(Base64::Encode(ReadFile(SaveFile())), Backup());
    engine->SendApplicationPause(false);
    EXPECT_EQ(keeper->postLoads, 2) << "one load at bring-up, one at resume";
}

TEST_F(SaveSystemTest, UnloadingTheSceneOfTheSaveSystemHandsTheSaveToANewOne) {
    auto& scenes = engine->Scenes();
    engine::Scene& main = scenes.CreateScene("Main");
    engine::Scene& saves = scenes.CreateScene("Saves");
    // New objects go into the active scene, so switching it around each placement puts the save
    // system alone in "Saves" and the registry and keeper in "Main".
    scenes.SetActiveScene(saves.Handle());
    SaveSystem* first = Place<SaveSystem>("SaveSystem");
    scenes.SetActiveScene(main.Handle());
    PlaceTolvar();
    KeeperSystem* keeper = Keeper();
    // Makes the scene about to be unloaded the active one again. This is the hard case: a
    // replacement simply created in the active scene would land in the one being torn down, and
    // the check for "Main" below would fail.
    scenes.SetActiveScene(saves.Handle());
    keeper->level = 4;

    // Its teardown stores its fields through the registry, which brings up a new save system.
    scenes.UnloadScene(saves.Handle());
    Frame();
    SaveSystem* now = Saves();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, first);
    EXPECT_EQ(now->GetSceneObject()->GetScene()->Name(), "Main");
    engine->SendApplicationPause(true);
    EXPECT_THAT(ReadFile(SaveFile()), testing::HasSubstr("\"Tolvar.Test.Level\":4"));
}

TEST_F(SaveSystemTest, DeleteSaveAndBackupRemoveThemWithWarnings) {
    Keeper();
    engine->SendApplicationPause(true);
    // The deletions log success only if there was something to delete, so the test first makes
    // sure that the pause produced both the file and the backup.
    ASSERT_TRUE(SaveSystem::HasSave());
    ASSERT_TRUE(SaveSystem::HasBackup());
    SaveSystem::DeleteSave();
    SaveSystem::DeleteBackup();
    EXPECT_FALSE(SaveSystem::HasSave());
    EXPECT_FALSE(SaveSystem::HasBackup());
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Warning, "Save deleted successfully: " + SaveFile().string()));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Backup deleted successfully: PuffRun_BACKUP"));
}

TEST(SaveCodecTest, EveryDoubleComesBackUnchangedInBothFormats) {
    using Limits = std::numeric_limits<double>;
    // JSON has no literal for the infinities or NaN, so these need a form of their own. The rest
    // probe the sign of zero, a fraction with no exact binary form, and both ends of the range.
    const double values[] = {Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(), -0.0, 0.1,
                             Limits::denorm_min(), Limits::max(), Limits::lowest()};
    // Plain == is wrong twice here: NaN is unequal to itself, and -0.0 equals 0.0. So NaN is
    // matched by kind and everything else bit by bit.
    auto same = [](double a, double b) {
        return std::isnan(a) ? std::isnan(b) : std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    };
    for (SaveFormat format : {SaveFormat::JSON, SaveFormat::Binary}) {
        for (double value : values) {
            SCOPED_TRACE(std::string(format == SaveFormat::JSON ? "JSON " : "Binary ") + std::to_string(value));
            TolvarGames::Save::SaveData data;
            // The same value is stored at the top level, inside an object and inside an array, so
            // a conversion that does not descend into nested values fails.
            data["Tolvar.Test.Ratio"] = value;
            data["Tolvar.Test.Scores"] = {{"BestScore", value}, {"FinalScore", 1.5}};
            data["Tolvar.Test.List"] = nlohmann::json::array({value});
            const std::string bytes = TolvarGames::Save::SaveCodec::Serialize(data, format);
            if (format == SaveFormat::JSON) {
                // Whatever stands for the values JSON cannot express must still be legal JSON, not
                // a bare word such as NaN.
                EXPECT_TRUE(nlohmann::json::accept(bytes)) << bytes;
            }
            std::string error;
            auto back = TolvarGames::Save::SaveCodec::Deserialize(bytes, format, error);
            ASSERT_TRUE(back) << error;
            ASSERT_TRUE(back->at("Tolvar.Test.Ratio").is_number_float());
            EXPECT_TRUE(same(back->at("Tolvar.Test.Ratio").get<double>(), value));
            EXPECT_TRUE(same(back->at("Tolvar.Test.Scores").at("BestScore").get<double>(), value));
            EXPECT_TRUE(same(back->at("Tolvar.Test.List").at(0).get<double>(), value));
        }
    }
}

TEST(SaveCodecTest, OlderFilesAndTextsThatLookLikeNumbersReadAsTheyAre) {
    std::string error;
    auto data = TolvarGames::Save::SaveCodec::Deserialize(
        R"({"A": null, "B": "Infinity", "C": {"$double": "soon"}, "D": {"$double": "NaN", "x": 1}, "E": 2.5})",
        SaveFormat::JSON, error);
    ASSERT_TRUE(data) << error;
    // Null stays null and a plain "Infinity" stays a string; neither is read as a number. An
    // object with "$double" also stays an object when its text names no number, as in C, or when
    // it has a further member, as in D.
    EXPECT_TRUE(data->at("A").is_null());
    EXPECT_EQ(data->at("B"), "Infinity");
    EXPECT_TRUE(data->at("C").is_object());
    EXPECT_TRUE(data->at("D").is_object());
    EXPECT_EQ(data->at("E"), 2.5);
}

TEST(Base64Test, EncodesAndDecodesTheStandardAlphabetWithPadding) {
    // One byte gives two letters and "==", two give three and "=", three give four and no padding.
    // The last row has a zero byte inside, hence the explicit length; its 6-bit groups are 63, 48,
    // 3 and 62, which covers "/" and "+".
    const std::pair<std::string, std::string> table[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\xfe", 3), "/wD+"}};
    for (const auto& [bytes, text] : table) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes);
    }
    // In turn: a length that is no multiple of four, a single letter with only 6 bits, padding in
    // the middle, a character outside the alphabet, and padding at the start.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "=Zm9"})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

}  // namespace
