// Where a --level value points, what a level file may hold, the level system pointed at a chosen
// level, and a level template put straight into the game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/LevelLoading.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelSystem.h"
#include "framework/Tolvar.h"
#include "tests/app/LevelFixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// Builds a small content folder with one level inside it and one file beside it, then resolves
// each value against that folder. The process id in the folder's name keeps test processes running
// at the same time out of each other's files.
TEST(ResolveLevelPathTest, NamesAFileUnderTheContentFolderByItsContentPath) {
    const fs::path scratch = fs::temp_directory_path() / ("puffrun-levels-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "content/levels");
    std::ofstream(scratch / "content/levels/A.json") << "{}";
    std::ofstream(scratch / "Outside.json") << "{}";
    const fs::path root = scratch / "content";

    struct Case {
        std::string value;
        std::optional<std::string> expected;
    };
    // A file under the root comes back relative to it, with any ".." step worked out:
    // levels/../levels/A.json gives levels/A.json. A relative value is looked up under the root. A
    // file outside keeps its full path, and a missing file or an empty value gives nothing.
    const Case cases[] = {
        {(root / "levels/A.json").string(), "levels/A.json"},
        {(root / "levels/../levels/A.json").string(), "levels/A.json"},
        {"levels/A.json", "levels/A.json"},
        {(scratch / "Outside.json").string(), (scratch / "Outside.json").generic_string()},
        {"levels/Missing.json", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(puffrun::ResolveLevelPath(c.value, root, &error), c.expected) << c.value;
        // The error text is filled exactly when no path comes back, so a caller can rely on either
        // one.
        EXPECT_EQ(error.empty(), c.expected.has_value()) << c.value << ": " << error;
    }
    fs::remove_all(scratch);
}

class OpenLevelTest : public LevelTest {};

TEST_F(OpenLevelTest, PutsTheLevelIntoTheGameSceneAndMakesItActive) {
    engine->Scenes().LoadScene("scenes/Init.json");
    Open(TwoPartLevel());
    engine::Scene* active = engine->Scenes().ActiveScene();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->Path(), puffrun::kGameScene);
    // The player is part of the level template, so its scene tells where the whole level was put.
    EXPECT_EQ(player->GetSceneObject()->GetScene(), active) << "the level went into the game scene";
    EXPECT_TRUE(engine->FindWithTag("MAINCamera"));
}

TEST_F(OpenLevelTest, RefusesAFileThatIsNoTemplateAndLeavesTheScenesAlone) {
    EXPECT_THROW(puffrun::OpenLevel(*engine, "levels/Level0.json"), engine::ContentError);
    // No scene was loaded before the call, so a count of zero shows that the refusal left no game
    // scene open behind it.
    EXPECT_EQ(engine->Scenes().SceneCount(), 0u);
}

TEST_F(OpenLevelTest, ALevelFileIsALevelAssetOrATemplateAndNothingElse) {
    Write("levels/Test.json", TwoPartLevel());
    auto wrapped = puffrun::LoadLevelFile(*engine, "levels/Test.json");
    // A bare template has no id or controller of its own. The wrapper uses the content path as the
    // id and names the default controller.
    EXPECT_EQ(wrapped->ID(), "levels/Test.json");
    EXPECT_EQ(wrapped->LevelControllerTypeName(), "TolvarGames.Levels.DefaultLevelController");
    EXPECT_TRUE(wrapped->LevelPrefab());
    auto asset = puffrun::LoadLevelFile(*engine, "levels/Level2.json");
    EXPECT_EQ(asset->ID(), "Level2");
    // Compares the handles and not the fields: a level asset comes back as the very object the
    // content database gives out, without a wrapper around it.
    EXPECT_EQ(asset, engine->Content().Load<TolvarGames::Levels::LevelData>("levels/Level2.json"));
    try {
        // This file exists as content but is neither a template nor a level, so the refusal has to
        // come from its kind.
        puffrun::LoadLevelFile(*engine, "settings/AppSettings.json");
        FAIL() << "settings played as a level";
    } catch (const engine::ContentError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("settings/AppSettings.json: a level must be a template"));
    }
}

TEST_F(OpenLevelTest, TheLevelSystemStartsAtACatalogueIdOrPlaysOneLevelOverAndOver) {
    engine->Scenes().LoadScene("scenes/Init.json");
    auto* levels = TolvarGames::Core::Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>();
    ASSERT_TRUE(levels);
    // The catalogue id is turned into a level number counted from 1, so Level3 sets the current
    // number to 3.
    EXPECT_TRUE(puffrun::StartAt(*levels, "Level3"));
    EXPECT_EQ(levels->CurrentLevelNumber(), 3);
    EXPECT_FALSE(puffrun::StartAt(*levels, "NoSuchLevel"));
    EXPECT_EQ(levels->CurrentLevelNumber(), 3) << "an unknown id leaves the position as it was";

    Write("levels/Test.json", TwoPartLevel());
    auto only = puffrun::LoadLevelFile(*engine, "levels/Test.json");
    puffrun::PlayOnly(*levels, only);
    // Each round loads a level and then counts a win, which would normally move on to the next
    // number. The second and third rounds therefore check that the chosen level is still current
    // after a win. No frames run here, so this covers the choice of level and not its play.
    for (int result = 0; result < 3; ++result) {
        levels->ConfigureAndLoadLevel();
        EXPECT_EQ(levels->CurrentLevel(), only.get());
        levels->IncreaseLevel();  // a win
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace apptest
