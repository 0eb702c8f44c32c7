// Where a --level value points, and a level put into the game scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/LevelLoading.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "tests/app/LevelFixture.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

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
    EXPECT_EQ(player->GetSceneObject()->GetScene(), active) << "the level went into the game scene";
    EXPECT_TRUE(engine->FindWithTag("MAINCamera"));
}

TEST_F(OpenLevelTest, RefusesAFileThatIsNoTemplateAndLeavesTheScenesAlone) {
    EXPECT_THROW(puffrun::OpenLevel(*engine, "levels/Level0.json"), engine::ContentError);
    EXPECT_EQ(engine->Scenes().SceneCount(), 0u);
}

}  // namespace
}  // namespace apptest
