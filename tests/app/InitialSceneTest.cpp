// The authored initial scene brings the framework up and starts the game: permanent scenes, then
// the game scene with the current level; a broken content file stops it precisely.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/GameTypes.h"
#include "engine/content/ContentError.h"
#include "flow/levels/DefaultLevelController.h"
#include "flow/levels/LevelSystem.h"
#include "flow/scenes/SceneSystem.h"
#include "tests/flow/FlowFixture.h"

using TolvarGames::Core::Tolvar;

namespace {

// Two tests run the real content through the engine: project settings first, then the front entry
// of the build list, then frames until the state under test is reached. The third leaves the
// engine alone and loads an edited copy through a content database of its own, so that the load
// error can be caught directly.
class InitialSceneTest : public testsupport::FlowTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
    // The initial scene places systems of every layer (sound and music among them).
    void RegisterTypes() override { puffrun::RegisterGameTypes(); }
};

TEST_F(InitialSceneTest, StartUpOpensThePermanentScenesThenTheGameSceneWithTheCurrentLevel) {
    engine->LoadProjectSettings();
    engine->Scenes().LoadScene(engine->Scenes().BuildList().front());
    auto* states = Tolvar::FindSystem<TolvarGames::GameStates::GameStateSystem>();
    ASSERT_TRUE(states);
    // A null current state makes the cast null too, so frames before the first state simply count
    // as not ready. A result of 120 is read as a timeout by the assertion below.
    const int frames = FramesUntil(
        [&] { return dynamic_cast<TolvarGames::GameStates::GameReadyState*>(states->CurrentGameState()) != nullptr; },
        120);
    ASSERT_LT(frames, 120) << "the first level never got loaded";
    std::vector<std::string> scenes;
    for (size_t i = 0; i < engine->Scenes().SceneCount(); ++i) scenes.push_back(engine->Scenes().GetSceneAt(i)->Name());
    EXPECT_THAT(scenes, testing::ElementsAre("Init", "Permanent", "Game"));
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Game");
    // The engine lists loaded scenes by name, Init and Permanent included, while the scene system
    // lists just the game scene, by its path.
    EXPECT_THAT(Tolvar::FindSystem<TolvarGames::Scenes::SceneSystem>()->ActiveScenes(),
                testing::ElementsAre("scenes/Game.json"));
    auto* levels = Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>();
    EXPECT_EQ(levels->CurrentLevel()->ID(), "Level1");
    auto* controller = engine->FindFirstObjectOfType<TolvarGames::Levels::DefaultLevelController>();
    ASSERT_TRUE(controller && controller->LevelInstance());
    EXPECT_EQ(controller->LevelInstance()->GetScene()->Name(), "Game");
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(InitialSceneTest, TheInitialSceneBringsUpTheFrameworkSystemsWithTheirData) {
    engine->LoadProjectSettings();
    engine->Scenes().LoadScene(engine->Scenes().BuildList().front());
    // Two frames are few enough that the initial state is still current, which the state check and
    // the one-entry history below depend on.
    Frame(2);
    EXPECT_TRUE(Tolvar::HasInstance());
    auto* app = Tolvar::FindSystem<TolvarGames::App::AppSystem>();
    auto* states = Tolvar::FindSystem<TolvarGames::GameStates::GameStateSystem>();
    auto* levels = Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>();
    ASSERT_TRUE(app && states && levels);
    EXPECT_TRUE(app->appSettings);
    EXPECT_EQ(states->gameStates.size(), 6u);
    EXPECT_TRUE(states->IsGameInitialState());
    ASSERT_TRUE(levels->GetAllLevels());
    // A lower bound, so levels can be added without touching this test, whereas the number of
    // states above is exact.
    EXPECT_GE(levels->GetAllLevels()->Levels.size(), 4u);
    EXPECT_EQ(levels->CurrentLevelNumber(), 1);
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    host->End();  // pause, then quit: the save and its backup are written
    auto saved = nlohmann::json::parse(ReadFile(SaveFile()));
    for (const char* key :
         {"Tolvar.Level.CurrentLevelNumber", "Tolvar.Level.HighestLevelNumber", "Tolvar.Game.GamesStarted",
          "Tolvar.Game.GamesWon", "Tolvar.Game.GamesFailed", "Tolvar.Game.IsNewUser", "Tolvar.Game.History"})
        EXPECT_TRUE(saved.contains(key)) << key;
    EXPECT_EQ(saved["Tolvar.Game.History"],
              nlohmann::json::array({"TolvarGames.GameStates.GameInitialState"}));
}

TEST_F(InitialSceneTest, EveryStateAssetNeedsItsDelay) {
    const auto copy = dataDir / "content";
    std::filesystem::copy(PUFFRUN_CONTENT_DIR, copy, std::filesystem::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // database reads it; opening it also empties the copied asset.
    std::ofstream(copy / "states/GameWonState.json")
        << R"({"type": "TolvarGames.GameStates.GameWonState", "fields": {}})";
    engine::ContentDatabase content(copy);
    try {
        // Loading Init.json has to reach the won state through what it refers to, and the error
        // must still name the state's own file.
        content.LoadAsset("scenes/Init.json");
        FAIL() << "a state without its delay loaded";
    } catch (const engine::ContentError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("states/GameWonState.json"));
        EXPECT_THAT(
            error.what(),
            testing::HasSubstr("missing field 'delayForNextState' of TolvarGames.GameStates.GameWonState"));
    }
}

}  // namespace
