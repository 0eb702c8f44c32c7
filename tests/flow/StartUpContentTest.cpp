// What the start-up and the first level need, read before the first frame: a broken or missing
// piece is a content error naming its file and location, not a game left waiting for its level.
#include "flow/scenes/StartUpContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/ContentError.h"
#include "tests/flow/LevelFlowFixture.h"

using namespace TolvarGames::Levels;
using TolvarGames::Scenes::SceneSystem;

namespace {

// Each test arranges the content and the systems, then runs the start-up check through Error()
// without playing a frame. The arrange functions of the cases stand outside the class, so Place is
// public and the using declarations open up Level and Write, which are protected in the base.
class StartUpContentTest : public testsupport::LevelFlowTest {
public:
    using LevelFlowTest::Level;
    using LevelFlowTest::Write;

    // The scene system, then the level system with both controllers over two levels (entry 1 is
    // loaded first); `edit` changes either before they start.
    void Place(const std::function<void(SceneSystem&)>& editScenes = {},
               std::vector<engine::AssetReference<BaseLevel>> levels = {}) {
        using testsupport::FrameworkTest;
        // The qualified name is needed because this class's own Place hides the fixture's template
        // of that name.
        FrameworkTest::Place<SceneSystem>("SceneSystem", [&](SceneSystem& system) {
            system.gameScenes = {{"flow/Game.json"}};
            // The second scene is missing from the build list on purpose: the check has to pass
            // over it without an error.
            system.permanentScenes = {{"flow/Permanent.json"}, {"flow/NotInTheBuild.json"}};
            // The edit comes after the defaults, so it can replace or clear them.
            if (editScenes) editScenes(system);
        });
        // An empty list stands for the default pair, so a case cannot ask for an empty catalogue
        // this way.
        if (levels.empty()) levels = {Level("L0", "Level1"), Level("L1", "Level2")};
        PlaceLevels(std::move(levels));
    }
    // The error the check stops with, or "" when it passes.
    std::string Error() {
        try {
            // When the check throws, the assignment does not happen and `loaded` keeps what it
            // had.
            loaded = TolvarGames::Scenes::LoadStartUpContent(engine->Content());
            return "";
        } catch (const engine::ContentError& error) {
            return error.what();
        }
    }
    // The assets the last passing check returned, in its order.
    std::vector<std::shared_ptr<engine::Asset>> loaded;
};

TEST_F(StartUpContentTest, ReadsThePermanentScenesInTheBuildAndTheFirstGameScene) {
    Place();
    EXPECT_EQ(Error(), "");
    std::vector<std::string> paths;
    for (const auto& asset : loaded) paths.push_back(asset->Path());
    // Permanent scenes come before the game scene, and the first level's template is not in the
    // list.
    EXPECT_THAT(paths, testing::ElementsAre("flow/Permanent.json", "flow/Game.json"));
}

// The cases are built before a fixture and its scratch folder exist, so each carries its set-up as
// a function to be run later on the fixture.
struct StartUpCase {
    const char* name;
    std::function<void(StartUpContentTest&)> arrange;
    std::string error;
};

class StartUpErrorTest : public StartUpContentTest, public testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpErrorTest, WhatTheStartCannotLoadIsAContentErrorWithItsLocation) {
    // The files and systems must be ready before Error() runs, as that call is what reads them.
    GetParam().arrange(*this);
    // The whole text is compared, so a right complaint with a wrong file or location fails too.
    EXPECT_EQ(Error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpErrorTest,
    testing::Values(
        StartUpCase{"BrokenFileUnderTheGameScene",
                    [](StartUpContentTest& test) {
                        // The fault lies one file below the scene: 1e30 is over the limit of 1e18
                        // at index 1 of the position. The error has to name Fx.json, where the
                        // number stands, not Game.json, which refers to it.
                        test.Write("flow/Fx.json", R"({"template": {"name": "Fx", "position": [0, 1e30, 0]}})");
                        // This replaces the sound Game.json that the fixture's constructor wrote.
                        test.Write("flow/Game.json",
                                   R"({"scene": {"objects": [{"name": "G", "template": "flow/Fx.json"}]}})");
                        test.Place();
                    },
                    "flow/Fx.json: /template/position/1: expected a number from -1e18 to 1e18, found 1e+30"},
        StartUpCase{"BrokenPermanentScene",
                    [](StartUpContentTest& test) {
                        test.Write("flow/Permanent.json",
                                   R"({"scene": {"objects": [{"name": "P", "scale": "big"}]}})");
                        test.Place();
                    },
                    "flow/Permanent.json: /scene/objects/0/scale: expected an array of 3 numbers, found a string"},
        StartUpCase{"NoGameScene",
                    [](StartUpContentTest& test) { test.Place([](SceneSystem& s) { s.gameScenes.clear(); }); },
                    "SceneSystem: the scene system lists no game scene to load levels into"},
        StartUpCase{"GameSceneOutsideTheBuild",
                    [](StartUpContentTest& test) {
                        // A permanent scene outside the build is skipped, but a game scene outside
                        // it is an error, because levels need it to load into.
                        test.Place([](SceneSystem& s) { s.gameScenes = {{"flow/Elsewhere.json"}}; });
                    },
                    "SceneSystem: the game scene \"flow/Elsewhere.json\" is not in the build list of project.json"},
        StartUpCase{"FirstLevelThatNoControllerLoads",
                    [](StartUpContentTest& test) {
                        auto level = StartUpContentTest::Level("L1", "Level2");
                        // The name is set on the object directly, since a level file with an
                        // unknown type would already be refused while it is read. The check
                        // therefore gets as far as looking for such a controller under the level
                        // system.
                        level->levelControllerType = "TolvarGames.Tests.Nothing";
                        test.Place({}, {StartUpContentTest::Level("L0", "Level1"), level});
                    },
                    "L1: /fields/levelControllerType: no TolvarGames.Tests.Nothing under the level system to "
                    "load the level"},
        StartUpCase{"FirstLevelWithoutATemplate",
                    [](StartUpContentTest& test) {
                        // Level() leaves the template unset for an empty name. The level comes
                        // from no file, so the error starts with its id.
                        test.Place({}, {StartUpContentTest::Level("L0", "Level1"), StartUpContentTest::Level("L1", "")});
                    },
                    "L1: /fields: the level names no levelPrefab template to play"},
        StartUpCase{"FirstLevelWithABrokenTemplate",
                    [](StartUpContentTest& test) {
                        // Only the first level's template is compiled at the start, and its fault stops it.
                        test.Write("flow/Broken.json", R"({"template": {"name": "B", "scale": "big"}})");
                        // Level() would load the template at once and throw here, outside the try
                        // block of Error(). A TemplateReference made by hand only names the file,
                        // so the fault waits for the check.
                        auto level = std::make_shared<LevelData>();
                        level->id = "L1";
                        level->levelPrefab = engine::TemplateReference(engine::Engine::Current().Content(),
                                                                       "flow/Broken.json", "L1", "/fields/levelPrefab");
                        test.Place({}, {StartUpContentTest::Level("L0", "Level1"), level});
                    },
                    "flow/Broken.json: /template/scale: expected an array of 3 numbers, found a string"},
        StartUpCase{"FirstLevelFileWithAFault",
                    [](StartUpContentTest& test) {
                        // Only the first level's file is read at the start, and its fault stops it.
                        test.Write("flow/BadLevel.json", R"({"type": "TolvarGames.Levels.LevelData", )"
                                                         R"("fields": {"id": "L1", "levelPrefab": "flow/Nope.json"}})");
                        // The reference names the level's file without reading it; the last two
                        // arguments say where the reference itself stands. The error names
                        // BadLevel.json instead, because the broken link to Nope.json is inside
                        // that file.
                        engine::AssetReference<BaseLevel> level(engine::Engine::Current().Content(),
                                                                "flow/BadLevel.json", "flow/All.json", "/fields/Levels/1");
                        test.Place({}, {StartUpContentTest::Level("L0", "Level1"), level});
                    },
                    "flow/BadLevel.json: /fields/levelPrefab: broken reference: no content file \"flow/Nope.json\""}),
    [](const testing::TestParamInfo<StartUpCase>& info) { return std::string(info.param.name); });

// A dev scene that drives the states itself has a level system but no scene system: nothing will
// load a level, so nothing is checked (its tours used to stop at start-up).
TEST_F(StartUpContentTest, WithoutASceneSystemNoLevelIsCheckedForItsController) {
    using TolvarGames::Levels::LevelSystem;
    // The catalogue has a playable entry 1 but no controllers are added, so the check would stop
    // with an error if it looked at the level at all.
    testsupport::FrameworkTest::Place<LevelSystem>("LevelSystem", [&](LevelSystem& system) {
        system.allLeves = std::make_shared<TolvarGames::Levels::AllLevels>();
        system.allLeves->Levels = {Level("L0", "Level1"), Level("L1", "Level2")};
    });
    // With a scene system present the rest would prove nothing about this case, so the test stops
    // here.
    ASSERT_EQ(TolvarGames::Core::Tolvar::FindSystem<SceneSystem>(), nullptr);
    EXPECT_EQ(Error(), "");
    EXPECT_TRUE(loaded.empty());
}

// A level that names no level controller type is refused when its file loads, wherever it stands
// in the catalogue.
TEST_F(StartUpContentTest, ALevelFileMustNameALevelControllerType) {
    // An empty error means that the file must load. The second name is a real type but not a
    // controller, and it gets a different message from the unknown one.
    const std::pair<const char*, std::string> cases[] = {
        {"No.Such", "flow/Bad.json: /fields/levelControllerType: unknown level controller type 'No.Such'"},
        {"TolvarGames.Levels.LevelSystem",
         "flow/Bad.json: /fields/levelControllerType: 'TolvarGames.Levels.LevelSystem' is not a level controller type"},
        {"TolvarGames.Levels.BonusLevelController", ""},
    };
    for (const auto& [type, error] : cases) {
        SCOPED_TRACE(type);
        Write("flow/Bad.json", std::string(R"({"type": "TolvarGames.Levels.LevelData", "fields": {"id": "B", )") +
                                   R"("levelControllerType": ")" + type + R"("}})");
        // All cases write to the same path, so a cached asset is dropped first; otherwise the load
        // could answer with an earlier case's content.
        engine->Content().Forget("flow/Bad.json");
        try {
            engine->Content().LoadAsset("flow/Bad.json");
            // Reached only when the load succeeds, so a case that expected an error fails here
            // rather than passing unnoticed.
            EXPECT_EQ(error, "");
        } catch (const engine::ContentError& thrown) {
            EXPECT_EQ(thrown.what(), error);
        }
    }
}

}  // namespace
