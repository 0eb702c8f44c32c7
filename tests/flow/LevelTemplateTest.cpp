// A level's file is read, and its template compiled, when the level is first played (or asked for),
// not when the catalogue is read: a run of a hundred-level catalogue reads the one level it plays. A
// fault in a level file or a template is still reported, with its file and location, when it is
// asked for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "tests/flow/LevelFlowFixture.h"

using namespace TolvarGames::Levels;
using testsupport::timeline;

namespace {

class LevelTemplateTest : public testsupport::LevelFlowTest {
protected:
    // flow/L<i>.json plays flow/<template i>.json; flow/All.json lists them in order.
    void WriteCatalogue(const std::vector<std::string>& templates) {
        std::string entries;
        for (size_t i = 0; i < templates.size(); ++i) {
            const std::string file = "flow/L" + std::to_string(i) + ".json";
            Write(file, R"({"type": "TolvarGames.Levels.LevelData", "fields": {"id": "L)" + std::to_string(i) +
                            R"(", "levelPrefab": ")" + templates[i] + R"("}})");
            entries += (i ? ", \"" : "\"") + file + "\"";
        }
        Write("flow/All.json", R"({"type": "TolvarGames.Levels.AllLevels", "fields": {"Levels": [)" + entries + "]}}");
    }
    std::shared_ptr<AllLevels> LoadCatalogue() { return engine->Content().Load<AllLevels>("flow/All.json"); }
    LevelData& Entry(AllLevels& catalogue, size_t index) {
        return static_cast<LevelData&>(*catalogue.Levels.at(index).Get());
    }
    // The systems as the initial scene holds them, over the catalogue's entries.
    LevelSystem* StartUp(const AllLevels& catalogue) {
        PlaceAppSystem(TolvarGames::Save::SaveFormat::JSON);
        PlaceScenes();
        return PlaceLevels(catalogue.Levels);
    }
    std::vector<std::string> Cached(std::initializer_list<const char*> files) {
        std::vector<std::string> cached;
        for (const char* file : files)
            if (engine->Content().IsCached(file)) cached.push_back(file);
        return cached;
    }
    std::vector<std::string> CachedTemplates() {
        return Cached({"flow/Level1.json", "flow/Level2.json", "flow/Level3.json"});
    }
    std::vector<std::string> CachedLevelFiles() { return Cached({"flow/L0.json", "flow/L1.json", "flow/L2.json"}); }
};

TEST_F(LevelTemplateTest, ARunCompilesTheTemplateOfEachLevelWhenItIsPlayed) {
    WriteCatalogue({"flow/Level1.json", "flow/Level2.json", "flow/Level3.json"});
    auto catalogue = LoadCatalogue();
    EXPECT_THAT(CachedLevelFiles(), testing::IsEmpty()) << "reading the catalogue reads no level file";
    EXPECT_FALSE(catalogue->Levels[1].IsLoaded());
    EXPECT_EQ(catalogue->Levels[1].Path(), "flow/L1.json");
    EXPECT_THAT(engine->Content().References("flow/All.json"),
                testing::ElementsAre("flow/L0.json", "flow/L1.json", "flow/L2.json"))
        << "the level files are among the catalogue's files (a change to one reads the catalogue again)";
    EXPECT_THAT(CachedTemplates(), testing::IsEmpty()) << "reading the catalogue compiles no template";
    EXPECT_FALSE(Entry(*catalogue, 1).levelPrefab.IsLoaded());
    EXPECT_EQ(Entry(*catalogue, 1).LevelPrefabPath(), "flow/Level2.json");
    EXPECT_THAT(engine->Content().References("flow/L1.json"), testing::ElementsAre("flow/Level2.json"))
        << "the level file's template is among its files (a change to it reloads the level)";

    LevelSystem* system = StartUp(*catalogue);
    FramesUntil([this] { return InTimeline("cover gone"); });
    EXPECT_THAT(timeline, testing::Contains("Level2 in"));
    EXPECT_THAT(CachedTemplates(), testing::ElementsAre("flow/Level2.json")) << "entry 1 is played first";
    EXPECT_THAT(CachedLevelFiles(), testing::ElementsAre("flow/L1.json"));

    system->IncreaseLevel();
    timeline.clear();
    system->ConfigureAndLoadLevel();
    FramesUntil([this] { return InTimeline("cover gone"); });
    EXPECT_THAT(timeline, testing::Contains("Level3 in"));
    EXPECT_THAT(CachedTemplates(), testing::ElementsAre("flow/Level2.json", "flow/Level3.json"));
    EXPECT_THAT(CachedLevelFiles(), testing::ElementsAre("flow/L1.json", "flow/L2.json"));
}

// Each fault of a level's template, where it is reported: all of them when the level's file is read
// (a missing template is a broken reference of that file) or when the template is asked for.
TEST_F(LevelTemplateTest, ATemplateFaultIsReportedWhenItsLevelAsksForIt) {
    Write("flow/Broken.json", R"({"template": {"name": "Broken", "position": [0, 1e30, 0]}})");
    Write("flow/Unreadable.json", R"({"template": {"name": )");
    struct Case {
        const char* what;
        const char* levelPrefab;
        std::string error;  // when its level is asked for its template
    } cases[] = {
        {"missing file", "flow/Nope.json",
         "flow/L1.json: /fields/levelPrefab: broken reference: no content file \"flow/Nope.json\""},
        {"a fault in the template", "flow/Broken.json",
         "flow/Broken.json: /template/position/1: expected a number from -1e18 to 1e18, found 1e+30"},
        {"malformed JSON", "flow/Unreadable.json", "flow/Unreadable.json: "},
        {"no template", kSpareAsset,
         "flow/L1.json: /fields/levelPrefab: \"data/Spare.json\" holds a data asset of type "
         "TolvarGames.AppSettings, expected Engine.Template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteCatalogue({"flow/Level1.json", c.levelPrefab});
        engine->Content().Forget("flow/L1.json");
        std::shared_ptr<AllLevels> catalogue = LoadCatalogue();  // reads no level file
        EXPECT_TRUE(Entry(*catalogue, 0).LevelPrefab()) << "the good level still plays";
        try {
            Entry(*catalogue, 1).LevelPrefab();
            ADD_FAILURE() << "the faulty template was loaded";
        } catch (const engine::ContentError& error) {
            EXPECT_THAT(error.what(), testing::StartsWith(c.error));
        }
    }
}

// A fault found as a level is played (in its file, in its template) is the level's failure to load,
// not the game's: it is logged and nothing is loaded.
struct PlayFaultCase {
    const char* name;
    const char* levelFile;  // flow/L1.json as written, or null for WriteCatalogue's own
    std::string error;
};

class PlayFaultTest : public LevelTemplateTest, public testing::WithParamInterface<PlayFaultCase> {};

TEST_P(PlayFaultTest, PlayingALevelWithAFaultLogsTheFaultAndLoadsNothing) {
    Write("flow/Broken.json", R"({"template": {"name": "Broken", "components": [{"type": "No.Such"}]}})");
    WriteCatalogue({"flow/Level1.json", "flow/Broken.json"});
    if (GetParam().levelFile) Write("flow/L1.json", GetParam().levelFile);
    auto log = std::make_shared<engine::CapturingLogSink>();
    engine::Log::AddSink(log);
    StartUp(*LoadCatalogue());
    FramesUntil([this] { return InTimeline("LevelLoadedEvent L1"); }, 60);
    engine::Log::RemoveSink(log);
    EXPECT_THAT(log->Messages(engine::LogLevel::Error), testing::Contains(GetParam().error));
    EXPECT_FALSE(InTimeline("LevelLoadedEvent L1"));
    EXPECT_FALSE(engine::FindFirstObjectOfType<DefaultLevelController>()->LevelInstance());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayFaultTest,
    testing::Values(
        PlayFaultCase{"FaultyTemplate", nullptr,
                      "Level 'L1' cannot be loaded: flow/Broken.json: /template/components/0/type: unknown "
                      "component type 'No.Such'"},
        PlayFaultCase{"FaultyLevelFile",
                      R"({"type": "TolvarGames.Levels.LevelData", "fields": {"id": "L1", "levelControllerType": "No.Such"}})",
                      "Level 1 of the catalogue cannot be loaded: flow/L1.json: /fields/levelControllerType: "
                      "unknown level controller type 'No.Such'"}),
    [](const testing::TestParamInfo<PlayFaultCase>& info) { return std::string(info.param.name); });

}  // namespace
