// A level's template is compiled when its level is first played (or asked for), not when the
// catalogue is read: a run of a hundred-level catalogue compiles the one template it plays. A fault
// in a template is still reported, with its file and location, when the template is asked for.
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
        return static_cast<LevelData&>(*catalogue.Levels.at(index));
    }
    // The systems as the initial scene holds them, over the catalogue's entries.
    LevelSystem* StartUp(const AllLevels& catalogue) {
        PlaceAppSystem(TolvarGames::Save::SaveFormat::JSON);
        PlaceScenes();
        return PlaceLevels(catalogue.Levels);
    }
    std::vector<std::string> CachedTemplates() {
        std::vector<std::string> cached;
        for (const char* level : {"flow/Level1.json", "flow/Level2.json", "flow/Level3.json"})
            if (engine->Content().IsCached(level)) cached.push_back(level);
        return cached;
    }
};

TEST_F(LevelTemplateTest, ARunCompilesTheTemplateOfEachLevelWhenItIsPlayed) {
    WriteCatalogue({"flow/Level1.json", "flow/Level2.json", "flow/Level3.json"});
    auto catalogue = LoadCatalogue();
    EXPECT_THAT(CachedTemplates(), testing::IsEmpty()) << "reading the catalogue compiles no template";
    EXPECT_FALSE(Entry(*catalogue, 1).levelPrefab.IsLoaded());
    EXPECT_EQ(Entry(*catalogue, 1).LevelPrefabPath(), "flow/Level2.json");
    EXPECT_THAT(engine->Content().References("flow/L1.json"), testing::ElementsAre("flow/Level2.json"))
        << "the level file's template is among its files (a change to it reloads the level)";

    LevelSystem* system = StartUp(*catalogue);
    FramesUntil([this] { return InTimeline("cover gone"); });
    EXPECT_THAT(timeline, testing::Contains("Level2 in"));
    EXPECT_THAT(CachedTemplates(), testing::ElementsAre("flow/Level2.json")) << "entry 1 is played first";

    system->IncreaseLevel();
    timeline.clear();
    system->ConfigureAndLoadLevel();
    FramesUntil([this] { return InTimeline("cover gone"); });
    EXPECT_THAT(timeline, testing::Contains("Level3 in"));
    EXPECT_THAT(CachedTemplates(), testing::ElementsAre("flow/Level2.json", "flow/Level3.json"));
}

// Each fault, where it is reported: a missing file when the catalogue is read (as any broken
// reference), anything in the file itself when the template is asked for.
TEST_F(LevelTemplateTest, ATemplateFaultIsReportedWhenItsLevelAsksForIt) {
    Write("flow/Broken.json", R"({"template": {"name": "Broken", "position": [0, 1e30, 0]}})");
    Write("flow/Unreadable.json", R"({"template": {"name": )");
    struct Case {
        const char* what;
        const char* levelPrefab;
        std::string catalogueError;  // "" when the catalogue loads
        std::string templateError;   // when its level asks for the template
    } cases[] = {
        {"missing file", "flow/Nope.json",
         "flow/L1.json: /fields/levelPrefab: broken reference: no content file \"flow/Nope.json\"", ""},
        {"a fault in the template", "flow/Broken.json", "",
         "flow/Broken.json: /template/position/1: expected a number from -1e18 to 1e18, found 1e+30"},
        {"malformed JSON", "flow/Unreadable.json", "", "flow/Unreadable.json: "},
        {"no template", kSpareAsset, "",
         "flow/L1.json: /fields/levelPrefab: \"data/Spare.json\" holds a data asset of type "
         "TolvarGames.AppSettings, expected Engine.Template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteCatalogue({"flow/Level1.json", c.levelPrefab});
        engine->Content().Forget("flow/L1.json");
        std::shared_ptr<AllLevels> catalogue;
        try {
            catalogue = LoadCatalogue();
            EXPECT_EQ(c.catalogueError, "");
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.what(), c.catalogueError);
        }
        if (!catalogue) continue;
        EXPECT_TRUE(Entry(*catalogue, 0).LevelPrefab()) << "the good level still plays";
        try {
            Entry(*catalogue, 1).LevelPrefab();
            ADD_FAILURE() << "the faulty template was loaded";
        } catch (const engine::ContentError& error) {
            EXPECT_THAT(error.what(), testing::StartsWith(c.templateError));
        }
    }
}

TEST_F(LevelTemplateTest, PlayingALevelWithAFaultyTemplateLogsTheFaultAndLoadsNothing) {
    Write("flow/Broken.json", R"({"template": {"name": "Broken", "components": [{"type": "No.Such"}]}})");
    WriteCatalogue({"flow/Level1.json", "flow/Broken.json"});
    auto log = std::make_shared<engine::CapturingLogSink>();
    engine::Log::AddSink(log);
    StartUp(*LoadCatalogue());
    FramesUntil([this] { return InTimeline("LevelLoadedEvent L1"); }, 60);
    engine::Log::RemoveSink(log);
    EXPECT_THAT(log->Messages(engine::LogLevel::Error),
                testing::Contains("Level 'L1' cannot be loaded: flow/Broken.json: /template/components/0/type: "
                                  "unknown component type 'No.Such'"));
    EXPECT_FALSE(InTimeline("LevelLoadedEvent L1"));
    EXPECT_FALSE(engine::FindFirstObjectOfType<DefaultLevelController>()->LevelInstance());
}

}  // namespace
