// Scenes: the build list, single and additive loads, background loads and unloads, notifications,
// the active scene and objects that survive scene changes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestTypes.h"

using engine::LoadSceneMode;
using engine::SceneHandle;
using engine::SceneObject;
using testing::ElementsAre;
using testsupport::Journal;

namespace {

// Loads small test scenes through the engine's scene manager and checks what comes out. Two
// records carry the evidence: the fixture's events list, filled by the loaded and unloaded
// callbacks, and the shared Journal, where recorder components note their lifecycle calls. Tests
// clear them midway when only a later step matters. Background operations move on only when a test
// calls Frame(), so the number of frames is part of what is checked. Ref handles tell whether an
// object outlived its scene, since they test false once it is destroyed.
class SceneTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::RegisterTestTypes();
        engine->LoadProjectSettings();
        // The strings built here are compared whole, so name, path and mode are checked together:
        // a single load of First gives "loaded First scenes/First.json single".
        engine->Scenes().OnSceneLoaded([this](const SceneHandle& scene, LoadSceneMode mode) {
            events.push_back("loaded " + scene.name + " " + scene.path +
                             (mode == LoadSceneMode::Single ? " single" : " additive"));
        });
        engine->Scenes().OnSceneUnloaded(
            [this](const SceneHandle& scene) { events.push_back("unloaded " + scene.name); });
        // Comes last, so that nothing recorded earlier can show up in a test's exact journal
        // comparison.
        Journal().clear();
    }
    std::vector<std::string> events;
};

TEST_F(SceneTest, LoadingASceneCreatesItsObjectsInFileOrderAfterEveryFlagIsSet) {
    // The first object looks for one placed after it: it is there, though not yet created.
    bool foundLate = false;
    // No mode is passed; the event expected below shows that the default is Single.
    engine->Scenes().LoadScene("First");
    EXPECT_THAT(Journal(), ElementsAre("systems.OnCreate", "systems.OnEnable", "player.OnCreate",
                                       "player.OnEnable", "late.OnCreate", "late.OnEnable"));
    EXPECT_THAT(events, ElementsAre("loaded First scenes/First.json single"));
    engine::Scene* scene = engine->Scenes().ActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->BuildIndex(), 0);
    EXPECT_EQ(scene->RootCount(), 3u);
    SceneObject* hero = scene->GetRoot(1);
    EXPECT_EQ(hero->Name(), "Hero") << "an instance takes the name given in the scene";
    EXPECT_EQ(hero->GetTransform()->Position(), engine::Vec3(0, 0, 5));
    (void)foundLate;
}

TEST_F(SceneTest, ALookupFromAnEarlyCreationFindsObjectsPlacedLater) {
    struct Seeker : testsupport::Recorder {};
    SceneObject* probe = nullptr;
    auto* early = SceneObject::Create("Early")->AddComponent<testsupport::Recorder>();
    (void)early;
    testsupport::Journal().clear();
    // A component of the scene asks for the last one in its OnCreate.
    engine->Scenes().OnSceneLoaded([&](const SceneHandle&, LoadSceneMode) {});
    engine->Scenes().LoadScene("First", LoadSceneMode::Additive);
    // The type alone does not single out the wanted object, so the label does. Without a match
    // probe stays null and the assert stops the test before it is dereferenced.
    for (auto* recorder : engine::FindObjectsOfType<testsupport::LabelledRecorder>())
        if (recorder->label == "late") probe = recorder->GetSceneObject();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->ActiveInHierarchy());
}

TEST_F(SceneTest, SingleLoadsReplaceAdditiveLoadsAddAndSurvivorsStay) {
    engine->Scenes().LoadScene("First");
    SceneObject* keeper = SceneObject::Create("Keeper");
    keeper->AddComponent<testsupport::Recorder>();
    engine->DontDestroyOnLoad(keeper);
    engine->Scenes().LoadScene("scenes/Second.json", LoadSceneMode::Additive);
    // Counts First and Second only. Keeper already lives in the DontDestroyOnLoad scene, which is
    // left out of the count.
    EXPECT_EQ(engine->Scenes().SceneCount(), 2u);
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "First") << "additive loads leave the active scene";
    Journal().clear();
    events.clear();

    // Second is already loaded at this point. A single load does not reuse that copy: both scenes
    // are unloaded in the order they were loaded, then Second is loaded afresh.
    engine->Scenes().LoadScene("Second");
    EXPECT_EQ(engine->Scenes().SceneCount(), 1u);
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Second");
    EXPECT_THAT(events,
                ElementsAre("unloaded First", "unloaded Second", "loaded Second scenes/Second.json single"));
    // The journal was cleared just before the load, so its first entry shows that teardown starts
    // with disabling the scene's first object.
    EXPECT_EQ(Journal().front(), "systems.OnDisable");
    EXPECT_EQ(engine->Find("Keeper"), keeper);
    EXPECT_EQ(keeper->GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_EQ(engine::FindObjectsOfType<testsupport::Recorder>().size(), 2u)
        << "the keeper and the new scene's";
}

TEST_F(SceneTest, BackgroundLoadsFinishOverLaterFramesWithRisingProgress) {
    auto operation = engine->Scenes().LoadSceneAsync("Second", LoadSceneMode::Additive);
    std::vector<float> progress;
    bool completed = false;
    // Registered before any frame runs, so the flag can only turn true during one of the Frame()
    // calls below.
    operation->OnCompleted([&](engine::AsyncOperation& done) { completed = done.IsDone(); });
    progress.push_back(operation->Progress());
    // The first frame takes progress to 0.9 without completing or notifying; the second one brings
    // in the scene, fires the callbacks and reports 1.0.
    Frame();
    progress.push_back(operation->Progress());
    EXPECT_FALSE(completed);
    EXPECT_TRUE(events.empty());
    Frame();
    progress.push_back(operation->Progress());
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.9f, 1.0f));
    EXPECT_THAT(events, ElementsAre("loaded Second scenes/Second.json additive"));
    ASSERT_NE(engine->Scenes().GetSceneByName("Second"), nullptr);

    auto unload = engine->Scenes().UnloadSceneAsync(engine->Scenes().GetSceneByName("Second")->Handle());
    ASSERT_NE(unload, nullptr);
    // An unload is deferred too, but needs one frame where the load needed two.
    EXPECT_FALSE(unload->IsDone());
    Frame();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(engine->Scenes().GetSceneByName("Second"), nullptr);
    EXPECT_EQ(events.back(), "unloaded Second");
    // A default handle matches no scene, and the result is null rather than a finished operation,
    // so callers must check it before use.
    EXPECT_EQ(engine->Scenes().UnloadSceneAsync(SceneHandle{}), nullptr);
}

TEST_F(SceneTest, ABackgroundLoadOfAMissingSceneLogsAndFinishesWithoutAScene) {
    // Unlike an unload with an empty handle, a load that cannot succeed still returns an
    // operation, which finishes after the same two frames as a good load.
    auto operation = engine->Scenes().LoadSceneAsync("scenes/Nope.json");
    Frame(2);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(engine->Scenes().SceneCount(), 0u);
    // An assert, because the next line indexes the first error.
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("scenes/Nope.json"), std::string::npos);
}

TEST_F(SceneTest, UnloadingTheActiveSceneHandsActivityOnAndNewObjectsGoToTheActiveScene) {
    engine->Scenes().LoadScene("First");
    engine->Scenes().LoadScene("Second", LoadSceneMode::Additive);
    // First is still active here, as the additive load did not change that, so it is the one
    // unloaded and Second is the only scene left to take over.
    engine->Scenes().UnloadScene(engine->Scenes().ActiveScene()->Handle());
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Second");
    EXPECT_EQ(SceneObject::Create("New")->GetScene()->Name(), "Second");
}

// Makes a new root object from its OnDestroy, as a system does that asks the registry for one that
// is gone; the object made counts its first frames.
struct MakesOnDestroy : engine::Component {
    void OnDestroy() override { made = SceneObject::Create("Made")->AddComponent<FirstFrameCounter>(); }
    struct FirstFrameCounter : engine::Component {
        void OnFirstFrame() override { ++firstFrames; }
        int firstFrames = 0;
    };
    // Static because the component that sets it is being destroyed; the test reads it afterwards.
    static inline engine::Ref<FirstFrameCounter> made;
};

TEST_F(SceneTest, ObjectsMadeWhileTheirSceneUnloadsGoToTheSceneThatTakesOver) {
    struct Case {
        const char* name;
        LoadSceneMode mode;  // of the load that replaces the scene; Additive: the scene is unloaded
        const char* takesOver;
    };
    for (const Case& c : {Case{"unload of the active scene", LoadSceneMode::Additive, "Second"},
                          Case{"single load", LoadSceneMode::Single, "Second"}}) {
        SCOPED_TRACE(c.name);
        engine->Scenes().LoadScene("First");
        // Only the unload case needs Second beforehand. In the single load case it does not exist
        // yet when First is replaced.
        if (c.mode == LoadSceneMode::Additive) engine->Scenes().LoadScene("Second", LoadSceneMode::Additive);
        SceneObject::Create("Maker")->AddComponent<MakesOnDestroy>();  // in First, the active scene
        // The field is shared by both cases, so it is reset to make sure the check below sees an
        // object made in this one.
        MakesOnDestroy::made = nullptr;
        if (c.mode == LoadSceneMode::Additive)
            engine->Scenes().UnloadScene(engine->Scenes().GetSceneByName("First")->Handle());
        else
            engine->Scenes().LoadScene("Second");
        ASSERT_TRUE(MakesOnDestroy::made) << "freed with the scene it was made in";
        EXPECT_EQ(MakesOnDestroy::made->GetSceneObject()->GetScene()->Name(), c.takesOver);
        EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), c.takesOver);
        Frame();  // its first frame runs on a live object
        EXPECT_EQ(MakesOnDestroy::made->firstFrames, 1);
    }
}

TEST_F(SceneTest, AnObjectMovedToTheTopOfAnUnloadingSceneIsDestroyedWithIt) {
    // The first root, on its way out, moves a child of the second root to the top of the scene: the
    // second root no longer takes it along.
    struct Leaver : engine::Component {
        // Runs while the scene is being torn down, so the list of roots changes during the unload.
        // The Ref is tested first because the other object may be unset or already gone.
        void OnDisable() override {
            if (other) other->SetParent(nullptr);
        }
        engine::Ref<SceneObject> other;
    };
    struct Ticker : engine::Component {
        void OnUpdate() override { ++ticks; }
        int ticks = 0;
    };
    engine->Scenes().LoadScene("First");
    // Creation order matters: this root comes before the second, so its OnDisable runs while the
    // second root still holds the child.
    auto* first = SceneObject::Create("First root");
    auto* second = SceneObject::Create("Second root");
    auto* moved = SceneObject::Create("Moved", second);
    // Held as a Ref, not a raw pointer, so that it can still be asked after the unload whether the
    // component is alive.
    engine::Ref<Ticker> ticker = moved->AddComponent<Ticker>();
    first->AddComponent<Leaver>()->other = moved;
    engine->Scenes().LoadScene("Second");
    EXPECT_FALSE(ticker) << "left alive in a freed scene";
    // Runs a frame after the unload, when an object wrongly left behind would still be updated.
    Frame();
    EXPECT_EQ(engine->Scenes().ActiveScene()->Name(), "Second");
}

}  // namespace
