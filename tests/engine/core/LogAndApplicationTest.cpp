// The platform log, message formatting, application facts and project settings.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

using engine::Log;
using engine::LogLevel;

namespace {

class LogTest : public testsupport::EngineTest {};

TEST_F(LogTest, TheFilterDropsLowerLevelsBeforeAnySink) {
    // A message at the filter's own level passes: with Warning set, the warning and the error
    // reach the sink and the info does not.
    Log::SetFilter(LogLevel::Warning);
    Log::Info("quiet");
    Log::Warning("loud");
    Log::Error("louder");
    EXPECT_EQ(log->entries.size(), 2u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "loud"));
    EXPECT_FALSE(log->Contains("quiet"));
    // None lies above Error, so even errors are dropped and the count stays at 2.
    Log::SetFilter(LogLevel::None);
    Log::Error("silenced");
    EXPECT_EQ(log->entries.size(), 2u);
}

TEST(LogLevelNames, ParseAnyCaseAndRejectTheRest) {
    struct Case {
        const char* text;
        bool ok;
        LogLevel level;
    } cases[] = {{"info", true, LogLevel::Info},   {"WARNING", true, LogLevel::Warning},
                 {"Error", true, LogLevel::Error}, {"none", true, LogLevel::None},
                 {"loud", false, LogLevel::Info},  {"", false, LogLevel::Info}};
    for (const auto& c : cases) {
        LogLevel level = LogLevel::Info;
        EXPECT_EQ(engine::ParseLogLevel(c.text, level), c.ok) << c.text;
        // The output is compared for accepted names alone. On a rejected one, the empty text
        // included, the test promises nothing about it.
        if (c.ok) {
            EXPECT_EQ(level, c.level) << c.text;
        }
    }
}

TEST(FormatTest, PlaceholdersTakeArgumentsInOrderAndTheRestStays) {
    EXPECT_EQ(engine::Format("Another instance of '{0}' already exists!", "A.B"),
              "Another instance of 'A.B' already exists!");
    EXPECT_EQ(engine::Format("{1}-{0}-{1}", 1, "x"), "x-1-x");
    // With one argument, index 2 is out of range, {x} is no index, and the last brace is never
    // closed. All three stay as they are instead of raising an error.
    EXPECT_EQ(engine::Format("{2} {x} {", 5), "{2} {x} {")
        << "missing arguments and non-placeholders are kept";
}

class ApplicationTest : public testsupport::EngineTest {};

TEST_F(ApplicationTest, FactsComeFromTheConfigurationAndTheProject) {
    // The product name, quality levels, scene list and step length are read after this call, which
    // fills them from the project.
    engine->LoadProjectSettings();
    auto& app = engine->GetApplication();
    EXPECT_EQ(app.ProductName(), "PuffRun");
    EXPECT_EQ(app.PersistentDataPath(), dataDir);
    EXPECT_FALSE(app.IsEditor());
    EXPECT_GE(app.ProcessorCount(), 1);
    EXPECT_EQ(app.QualityNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(app.QualityLevel(), 2);
    EXPECT_TRUE(app.SetQualityLevel(0));
    // Three names give the indexes 0 to 2. Index 3 is refused, and the level set just before stays
    // at 0.
    EXPECT_FALSE(app.SetQualityLevel(3));
    EXPECT_EQ(app.QualityLevel(), 0);
    EXPECT_EQ(engine->Scenes().BuildList().size(), 2u);
    EXPECT_EQ(engine->Scenes().BuildIndexOf("Second"), 1);
    EXPECT_EQ(engine->GetTime().PhysicsStepSeconds(), 0.02f);
}

TEST_F(ApplicationTest, AComponentDestroyingItselfInOnCreateLeavesNothingBehind) {
    struct SelfDestroying : engine::Component {
        // The object is active, so OnCreate runs inside AddComponent, which must notice that the
        // component is gone and return null instead of a dead pointer.
        void OnCreate() override { engine::DestroyImmediate(this); }
    };
    engine::SceneObject* object = engine::SceneObject::Create("A");
    EXPECT_EQ(object->AddComponent<SelfDestroying>(), nullptr);
    EXPECT_EQ(object->GetComponent<SelfDestroying>(), nullptr);
    // A frame without errors shows that no update list still holds the destroyed component.
    Frame();
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
