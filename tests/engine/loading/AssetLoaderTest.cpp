// Loading content on the worker thread and completing at a frame start; the cache, releases,
// instantiation and failures.
#include "engine/loading/AssetLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistration.h"
#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Writes two content files before each test: Board.json holds a template with 200 children,
// Level.json holds a scene and so serves as the wrong kind of content. Nothing is loaded here, so
// each test begins with neither file cached.
class AssetLoaderTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        nlohmann::json root = {{"name", "Board"}};
        // The first push_back turns the missing "children" value into an array. The names run from
        // Plank0 to Plank199, and the cached instantiation test counts on there being 200.
        for (int i = 0; i < 200; ++i) root["children"].push_back({{"name", "Plank" + std::to_string(i)}});
        Write("Board.json", nlohmann::json{{"template", root}}.dump());
        Write("Level.json", R"({"scene": {"objects": [{"name": "Ground"}]}})");
    }
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is returned.
        std::ofstream(dataDir / name) << text;
        return (dataDir / name).string();
    }
    std::string Path(const std::string& name) const { return (dataDir / name).string(); }
    AssetLoader& Loader() { return engine->Service<AssetLoader>(); }
};

TEST_F(AssetLoaderTest, LoadCompletesAtALaterFrameStartWithRisingProgress) {
    AssetHandle handle = Loader().Load<Template>(Path("Board.json"));
    std::vector<uint64_t> completedAtFrame;
    // The callback captures locals by reference, which works because it runs inside Frame() below,
    // while they are still alive.
    handle.OnCompleted([&](const AssetHandle& done) {
        EXPECT_TRUE(done.IsDone());
        completedAtFrame.push_back(engine->GetTime().FrameCount());
    });
    EXPECT_TRUE(handle.IsValid());
    EXPECT_FALSE(handle.IsDone());
    // The worker may already have read and parsed the file (0.9); only the main thread finishes it.
    EXPECT_LE(handle.Progress(), 0.9f);
    // Waits for the reading and parsing only. The load stays unfinished until a frame starts,
    // which lets the checks below see the state between the two.
    Loader().WaitForWorker();
    // Read and parsed, but the main thread has not taken it yet.
    EXPECT_FLOAT_EQ(handle.Progress(), 0.9f);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_FALSE(engine->Content().IsCached(Path("Board.json")));
    Frame();
    ASSERT_TRUE(handle.Succeeded()) << handle.Error();
    EXPECT_FLOAT_EQ(handle.Progress(), 1);
    // Comparing with a one-element list checks two things at once: the callback ran exactly once,
    // and it ran in the frame that Frame() has just played.
    EXPECT_EQ(completedAtFrame, std::vector<uint64_t>{engine->GetTime().FrameCount()});
    EXPECT_EQ(handle.ResultAs<Template>()->RootName(), "Board");
    EXPECT_TRUE(engine->Content().IsCached(Path("Board.json")));
    EXPECT_EQ(Loader().PendingCount(), 0u);
}

TEST_F(AssetLoaderTest, ProgressNeverFallsWhileFramesPass) {
    AssetHandle handle = Loader().Load<Asset>(Path("Board.json"));
    float last = handle.Progress();
    // Frames go by while the worker reads (bounded in wall time, not in frames).
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The sleep gives the worker time between frames. If the load never finishes, the deadline
    // ends the loop and the check on Succeeded() fails instead of the test hanging.
    while (!handle.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        Frame();
        EXPECT_GE(handle.Progress(), last);
        last = handle.Progress();
    }
    EXPECT_TRUE(handle.Succeeded());
}

TEST_F(AssetLoaderTest, ACachedAssetCompletesInsideTheCall) {
    // Loading through the content database fills the cache first, so the loader finds the asset
    // there and needs neither the worker nor a frame.
    auto cached = engine->Content().Load<Template>(Path("Board.json"));
    AssetHandle handle = Loader().Load<Template>(Path("Board.json"));
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result(), cached);
    int calls = 0;
    // A callback added to a finished handle runs inside OnCompleted, so the count is already 1 on
    // the next line.
    handle.OnCompleted([&](const AssetHandle&) { ++calls; });
    EXPECT_EQ(calls, 1);
    // Same for an instantiation: the instance exists when the call returns.
    AssetHandle instance = Loader().Instantiate(Path("Board.json"));
    ASSERT_NE(instance.Instance(), nullptr);
    EXPECT_EQ(instance.Instance()->ChildCount(), 200u);
}

TEST_F(AssetLoaderTest, InstantiateMakesARootInTheActiveSceneAndReleasingDestroysIt) {
    AssetHandle handle = Loader().Instantiate(Path("Board.json"));
    Loader().WaitForWorker();
    Frame();
    SceneObject* board = handle.Instance();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Name(), "Board");
    EXPECT_EQ(board->Parent(), nullptr);
    EXPECT_EQ(board->GetScene(), engine->Scenes().ActiveScene());
    // The Ref turns false once its object is destroyed, so it can be tested after the release,
    // when the raw board pointer must no longer be used.
    Ref<SceneObject> alive(board);
    // The handle is cleared within the call, while the object is checked only after the next
    // frame.
    Loader().ReleaseInstance(handle);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Instance(), nullptr);
    Frame();
    EXPECT_FALSE(alive);
}

TEST_F(AssetLoaderTest, UnloadDropsOnlyAssetsNoHandleHolds) {
    AssetHandle first = Loader().Load<Template>(Path("Board.json"));
    Loader().WaitForWorker();
    Frame();
    // The asset is cached by now, so this handle is done at once. It holds the asset separately
    // from the first one, and releasing the first leaves that hold in place.
    AssetHandle second = Loader().Load<Template>(Path("Board.json"));
    ASSERT_TRUE(second.IsDone());
    Loader().Release(first);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.Result(), nullptr);
    Loader().UnloadUnusedAssets();
    EXPECT_TRUE(engine->Content().IsCached(Path("Board.json")));
    Loader().Release(second);
    // The return value is the number of assets dropped, here the one template whose last handle
    // has just been released.
    EXPECT_EQ(Loader().UnloadUnusedAssets(), 1u);
    EXPECT_FALSE(engine->Content().IsCached(Path("Board.json")));
}

TEST_F(AssetLoaderTest, ReleasingARunningLoadDropsIt) {
    AssetHandle handle = Loader().Load<Template>(Path("Board.json"));
    bool called = false;
    handle.OnCompleted([&](const AssetHandle&) { called = true; });
    // Released before any frame has run, so the load cannot have completed, even if the worker has
    // already parsed the file. The frame below then neither calls back nor caches the result.
    Loader().Release(handle);
    Loader().WaitForWorker();
    Frame();
    EXPECT_FALSE(called);
    EXPECT_FALSE(handle.IsDone());
    EXPECT_FALSE(engine->Content().IsCached(Path("Board.json")));
}

TEST_F(AssetLoaderTest, FailuresCompleteWithAnErrorAndALogLine) {
    // The text stops after a comma, so the parser fails. Strange.json below is valid JSON and
    // fails later, on a key that a template does not know.
    Write("Broken.json", R"({"template": {"name": "X",)");
    Write("Strange.json", R"({"template": {"name": "X", "colour": 3}})");
    struct Case {
        std::string file;
        bool instantiate;
        std::string error;
    };
    const Case cases[] = {
        {"Missing.json", false, "no such content file"},
        {"Broken.json", false, "not valid JSON"},
        {"Strange.json", true, "colour"},
        {"Level.json", false, "holds a scene, expected a template"},
        {"Level.json", true, "holds a scene, expected a template"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each case, so the count of one error below covers this load alone.
        log->Clear();
        AssetHandle handle =
            c.instantiate ? Loader().Instantiate(Path(c.file)) : Loader().Load<Template>(Path(c.file));
        Loader().WaitForWorker();
        Frame();
        EXPECT_TRUE(handle.IsDone());
        EXPECT_FALSE(handle.Succeeded());
        EXPECT_EQ(handle.Result(), nullptr);
        EXPECT_EQ(handle.Instance(), nullptr);
        EXPECT_NE(handle.Error().find(c.error), std::string::npos) << handle.Error();
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors()[0], "Asset load failed: " + handle.Error());
    }
    // An empty path is done inside the call, without the worker or a frame.
    EXPECT_TRUE(Loader().Load<Template>("").IsDone());
}

// Holds a reference authored in content, as a system's field would.
struct NeedsEffect : Component {
    AssetReference effect;
    static void DeclareFields(FieldSet<NeedsEffect>& fields) {
        // The key must be present and hold a content path as a string; the test below shows a
        // number being refused.
        fields.Required("effect", &NeedsEffect::effect);
    }
};

TEST_F(AssetLoaderTest, ReferencesAreAuthoredAsContentPaths) {
    // The type must be registered before the load, because the content names it by this string.
    RegisterType<NeedsEffect>("Test.NeedsEffect");
    auto holder =
        engine->Content().Load<Template>(Write("Holder.json", R"({"template": {"name": "Holder",
        "components": [{"type": "Test.NeedsEffect", "fields": {"effect": ")" +
                                                                  Path("Board.json") + R"("}}]}})"));
    auto* needs = engine->Instantiate(*holder)->GetComponent<NeedsEffect>();
    AssetHandle handle = Loader().Instantiate(needs->effect);
    Loader().WaitForWorker();
    Frame();
    ASSERT_NE(handle.Instance(), nullptr);
    EXPECT_EQ(handle.Instance()->Name(), "Board");
    // The wrong value is caught while the template loads, before anything is instantiated.
    EXPECT_THROW(engine->Content().Load<Template>(Write("Wrong.json", R"({"template": {"name": "W",
        "components": [{"type": "Test.NeedsEffect", "fields": {"effect": 5}}]}})")),
                 ContentError);
}

TEST_F(AssetLoaderTest, OperationsCompleteInTheOrderTheyStarted) {
    std::vector<std::string> order;
    // The returned handle is a temporary that is gone after this statement, yet the callback still
    // runs. Only an explicit Release drops a running load, not the end of a handle's life.
    Loader().Load<Asset>(Path("Board.json")).OnCompleted([&](const AssetHandle&) {
        order.push_back("board");
    });
    Loader().Load<Asset>(Path("Level.json")).OnCompleted([&](const AssetHandle&) {
        order.push_back("level");
    });
    Loader().WaitForWorker();
    // One frame completes both loads, in the order they were started.
    Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"board", "level"}));
    // A load still running when the engine goes is dropped without harm.
    Loader().Load<Asset>(Path("Board.json"));
}

}  // namespace
}  // namespace engine
