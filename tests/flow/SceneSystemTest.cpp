// The scene system: the stack of scenes it loaded, covered loads, the notifications, and which
// names count as scenes of the build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/flow/LevelFlowFixture.h"

using namespace TolvarGames::Scenes;
using TolvarGames::Windows::LoadingType;
using testing::ElementsAre;
using testsupport::timeline;

namespace {

// These tests load scenes through a SceneSystem and compare the order of what happened. Load waits
// for the callback and adds a line for it to the shared timeline, which also holds the scene
// events and the steps of the cover, so one list shows how they follow each other. PlaceSystem
// lets the first frame pass and clears the timeline, so that start-up does not show in it. The
// scenes a test loads form a stack addressed by position, with 0 at the bottom.
class SceneSystemTest : public testsupport::LevelFlowTest {
protected:
    // A scene system on its own: no level system, so its first frame loads no level.
    SceneSystem* PlaceSystem() {
        SceneSystem* system = PlaceScenes();
        Frame();
        timeline.clear();
        return system;
    }
    // Loads `scene` at `position` and plays frames until the callback came.
    void Load(SceneSystem* system, const std::string& scene, int position, LoadingType type = LoadingType::None) {
        // Set by the callback through a reference, while the scene name is copied into the
        // callback.
        bool called = false;
        system->LoadScene(scene, position, type, [&called, scene] {
            called = true;
            timeline.push_back("called back for " + scene);
        });
        // The limit of 60 frames turns a load that never calls back into a failure instead of an
        // endless wait. The ASSERT after it leaves only this helper, not the test that called it.
        FramesUntil([&called] { return called; }, 60);
        ASSERT_TRUE(called) << scene;
    }
};

TEST_F(SceneSystemTest, LoadingAtAPositionUnloadsTheStackFromTheTopDownToIt) {
    SceneSystem* system = PlaceSystem();
    Load(system, "flow/Game.json", 0);
    Load(system, "Second", 1);
    Load(system, "Third", 2);
    EXPECT_THAT(system->ActiveScenes(), ElementsAre("flow/Game.json", "Second", "Third"));
    timeline.clear();
    // The stack is Game at 0, Second at 1 and Third at 2. Loading at 1 removes position 2, then
    // position 1, and puts Fourth at 1; position 0 is below the target and stays.
    Load(system, "Fourth", 1);
    EXPECT_THAT(timeline, ElementsAre("SceneUnloadedEvent Third", "SceneUnloadedEvent Second", "SceneLoadedEvent Fourth",
                                      "called back for Fourth"));
    EXPECT_THAT(system->ActiveScenes(), ElementsAre("flow/Game.json", "Fourth"));
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Fourth") << "the last additive scene is made active";

    timeline.clear();
    Load(system, "Fourth", 1);  // the same scene at its own position is unloaded and loaded again
    EXPECT_THAT(timeline, ElementsAre("SceneUnloadedEvent Fourth", "SceneLoadedEvent Fourth", "called back for Fourth"));
    EXPECT_TRUE(system->IsSceneOpen("Permanent")) << "a scene it did not load is never unloaded by the stack";
}

TEST_F(SceneSystemTest, AGameSceneIsAnnouncedAsSuchFirstThenAsAScene) {
    SceneSystem* system = PlaceSystem();
    Load(system, "flow/Game.json", 0);
    // The timeline is not cleared between the loads, so it shows that the reload unloads the old
    // copy first and announces the new one with both events again. The events carry the short
    // name, while the callback line has the path that was passed.
    Load(system, "flow/Game.json", 0);
    EXPECT_THAT(timeline, ElementsAre("GameSceneLoadedEvent Game", "SceneLoadedEvent Game", "called back for flow/Game.json",
                                      "SceneUnloadedEvent Game", "GameSceneLoadedEvent Game", "SceneLoadedEvent Game",
                                      "called back for flow/Game.json"));
}

TEST_F(SceneSystemTest, ACoveredLoadFadesInLoadsThenFadesOut) {
    SceneSystem* system = PlaceSystem();
    Load(system, "Second", 0, LoadingType::InAndOut);
    // Load returns as soon as the callback came, which is before the cover fades out, so more
    // frames are needed to see the end of it.
    FramesUntil([this] { return InTimeline("cover gone"); });
    EXPECT_THAT(timeline, ElementsAre("cover in", "cover shown", "SceneLoadedEvent Second", "called back for Second",
                                      "cover out", "cover gone"));
}

TEST_F(SceneSystemTest, ASceneOutsideTheBuildIsRefusedWithoutCallingBack) {
    SceneSystem* system = PlaceSystem();
    bool called = false;
    system->LoadScene("flow/Elsewhere.json", 0, LoadingType::None, [&called] { called = true; });
    // A few frames give a late callback the chance to arrive; checking at once would not show that
    // it never comes.
    Frame(5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "flow/Elsewhere.json is not a valid scene!"));
}

TEST_F(SceneSystemTest, ABrokenPermanentSceneIsLeftOutAndTheLevelIsStillAskedFor) {
    // The text breaks off inside an object, so parsing must fail. It has to be written before the
    // first frame, which is when the permanent scene is loaded.
    Write("flow/Permanent.json", R"({"scene": {"objects": [{"name": )");
    PlaceScenes();
    Frame();
    EXPECT_THAT(Errors(), testing::Contains(testing::HasSubstr("flow/Permanent.json: not valid JSON")));
    EXPECT_FALSE(engine->Scenes().GetSceneByName("Permanent"));
    // FindSystem only looks and creates nothing, so finding a level system here means the scene
    // system brought it up.
    EXPECT_TRUE(TolvarGames::Core::Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>())
        << "the end of the first frame asks the level system for its level";
}

TEST_F(SceneSystemTest, AValidSceneIsNamedByItsFullPathOrItsWholeName) {
    SceneSystem* system = PlaceSystem();
    // "ame" and "Gam" rule out a match on part of a name, and "flow/Game" and "Game.json" a match
    // on part of a path. Elsewhere has a well-formed path but is not among the scenes of the
    // build.
    const std::pair<const char*, bool> cases[] = {
        {"flow/Game.json", true}, {"Game", true},       {"Second", true},     {"ame", false},
        {"Gam", false},           {"flow/Game", false}, {"Game.json", false}, {"flow/Elsewhere.json", false},
        {"", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(system->IsSceneValid(name), valid) << name;
    // An open scene is found by its name or by its path. Game is valid, as shown above, but was
    // never loaded, so it is not open.
    EXPECT_TRUE(system->IsSceneOpen("Permanent"));
    EXPECT_TRUE(system->IsSceneOpen("flow/Permanent.json"));
    EXPECT_FALSE(system->IsSceneOpen("Game"));
}

}  // namespace
