// --dev hot reload: a level played through the level system restarts from its files when one of
// them is saved, and a broken save leaves the level in play.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/LevelHotReload.h"
#include "app/LevelLoading.h"
#include "engine/core/Engine.h"
#include "flow/levels/LevelSystem.h"
#include "flow/states/GameReadyState.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "gameplay/body/Collectable.h"
#include "tests/app/LevelFixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using TolvarGames::Core::Tolvar;
using TolvarGames::GamePlay::Collectables::Collectable;

class LevelHotReloadTest : public LevelTest {
protected:
    void TearDown() override {
        reload.reset();  // before the engine goes
        LevelTest::TearDown();
    }

    // Plays levels/Hot.json over and over, as --level does, with the hot reload listening.
    void StartPlaying(const std::string& level) {
        Write("levels/Hot.json", level);
        engine->Scenes().LoadScene("scenes/Init.json");
        auto* levels = Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>();
        ASSERT_TRUE(levels);
        // Set before the first frame runs, so the level that the initial scene brings up is
        // already Hot.json and not one from the catalogue.
        puffrun::PlayOnly(*levels, puffrun::LoadLevelFile(*engine, "levels/Hot.json"));
        reload = std::make_unique<puffrun::LevelHotReload>(*engine);
        ASSERT_TRUE(RunUntilInPlace());
        oldPlayer = engine::FindFirstObjectOfType<PlayerRoadFollower>();
        ASSERT_TRUE(oldPlayer);
    }

    // A list of watched files that is no longer empty is the sign that a level is in place. At
    // least one frame runs before the list is looked at, and after 600 frames without a level the
    // answer is false.
    bool RunUntilInPlace() {
        for (int frame = 0; frame < 600; ++frame) {
            Frame();
            if (!reload->WatchedFiles().empty()) return true;
        }
        return false;
    }

    // Writes a file as an editor saves it, with a modification time that surely differs.
    void Save(const std::string& path, const std::string& text) {
        Write(path, text);
        Touch(path);
    }
    void Touch(const std::string& path) {
        const fs::path file = ContentRoot() / path;
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(++saves_));
    }

    size_t Collectables() const { return engine::FindObjectsOfType<Collectable>().size(); }
    // Also false when there is no state system, so a test can ask before the framework is up.
    bool Ready() const {
        auto* states = Tolvar::FindSystem<TolvarGames::GameStates::GameStateSystem>();
        return states && dynamic_cast<TolvarGames::GameStates::GameReadyState*>(states->CurrentGameState());
    }

    std::unique_ptr<puffrun::LevelHotReload> reload;
    // Reads as false once the player it refers to is destroyed, which is how the tests see that
    // the old level was taken down.
    engine::Ref<PlayerRoadFollower> oldPlayer;
    int saves_ = 0;
};

TEST_F(LevelHotReloadTest, SavingTheLevelOrATemplateItUsesRestartsItFromTheNewFiles) {
    StartPlaying(TwoPartLevel());
    const auto watched = reload->WatchedFiles();
    for (const char* file :
         {"levels/Hot.json", "road/Start.json", "road/Straight.json", "player/Player.json"})
        EXPECT_NE(std::find(watched.begin(), watched.end(), file), watched.end()) << file;
    EXPECT_EQ(Collectables(), 0u);

    Touch("road/Bars.json");  // no part of this level
    Frame(3);
    EXPECT_EQ(reload->Restarts(), 0);

    auto* states = Tolvar::FindSystem<TolvarGames::GameStates::GameStateSystem>();
    states->StartGame();
    Frame(2);
    ASSERT_TRUE(states->IsGamePlaying());
    Save("levels/Hot.json", TwoPartLevel(Item("Core", "Core", 0, 8)));
    Frame();
    EXPECT_EQ(reload->Restarts(), 1) << "noticed on the next frame";
    ASSERT_TRUE(RunUntilInPlace());
    EXPECT_FALSE(oldPlayer) << "the old level went";
    EXPECT_EQ(Collectables(), 1u) << "the new file is played";
    // Left while playing, so the ready state comes after the playing state's beat.
    for (int frame = 0; frame < 90 && !Ready(); ++frame) Frame();
    EXPECT_TRUE(Ready()) << "restarted at the beginning";

    oldPlayer = engine::FindFirstObjectOfType<PlayerRoadFollower>();
    Touch("road/Straight.json");
    Frame();
    EXPECT_EQ(reload->Restarts(), 2) << "a nested template counts as the level's file";
    ASSERT_TRUE(RunUntilInPlace());
    EXPECT_FALSE(oldPlayer);
    EXPECT_EQ(Collectables(), 1u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(LevelHotReloadTest, ABrokenSaveLogsItsProblemOnceAndTheOldLevelPlaysOn) {
    StartPlaying(TwoPartLevel());
    std::string broken = TwoPartLevel();
    // Swaps the z of Road1 for a string. The text remains valid JSON and only the type is wrong,
    // so the expected message can point at the exact value: child 1 of the template, element 2 of
    // its position.
    broken.replace(broken.find("[0, 0, 20]"), 10, "[0, 0, \"far\"]");
    Save("levels/Hot.json", broken);
    // Ten frames over the same broken file, so that a problem logged again on each look would show
    // up as more than one error.
    Frame(10);
    EXPECT_EQ(reload->Restarts(), 0);
    EXPECT_TRUE(oldPlayer) << "the level in play stays";
    ASSERT_EQ(Errors().size(), 1u) << "one line per save, not one per frame";
    EXPECT_THAT(Errors().front(),
                testing::HasSubstr("levels/Hot.json: /template/children/1/position/2: expected a number"));

    Save("levels/Hot.json", TwoPartLevel(Item("Core", "Core", 0, 8)));
    Frame();
    EXPECT_EQ(reload->Restarts(), 1) << "the fixed file is played";
    ASSERT_TRUE(RunUntilInPlace());
    EXPECT_FALSE(oldPlayer);
    EXPECT_EQ(Collectables(), 1u);
}

// An editor's save that lands while the level is being read (here: just after the read, before
// anything looks at the files again) is not lost: the files were stamped before the read, the
// stamp moved, and the level is read again, so the file as last saved is the one played, and a
// read torn by the save logs nothing.
class SaveDuringReadTest : public LevelHotReloadTest {
protected:
    void SaveWhileRead(const std::string& readFirst) {
        StartPlaying(TwoPartLevel());
        int reads = 0;
        reload->SetAfterRead([&] {
            if (++reads == 1) Save("levels/Hot.json", TwoPartLevel(Item("Core", "Core", 0, 8)));
        });
        Save("levels/Hot.json", readFirst);
        Frame();
        ASSERT_TRUE(RunUntilInPlace());
        Frame(3);
        EXPECT_EQ(reads, 2) << "read again once, then the stamps stood still";
        EXPECT_EQ(reload->Restarts(), 1);
        EXPECT_EQ(Collectables(), 1u) << "the last save is played";
        EXPECT_TRUE(Errors().empty()) << Errors().front();
    }
};

TEST_F(SaveDuringReadTest, AfterAGoodRead) {
    SaveWhileRead(TwoPartLevel(Item("Core", "Core", 0, 8) + "," + Item("Arm", "LeftArm", 1, 12)));
}

TEST_F(SaveDuringReadTest, AfterAReadOfAHalfWrittenFile) {
    SaveWhileRead(TwoPartLevel().substr(0, 200));
}

}  // namespace
}  // namespace apptest
