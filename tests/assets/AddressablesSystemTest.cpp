// Loading and instantiating by reference through the asset systems: callbacks with progress, handles
// kept by class, releases, and the one unload at the end of a frame however many releases it saw.
#include <fstream>
#include <string>
#include <vector>

#include "assets/AddresablesSystem.h"
#include "assets/AddressablesSystem.h"
#include "assets/AssetTypes.h"
#include "assets/AsyncOperationSceneObjectHandleHolder.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "tests/framework/FrameworkFixture.h"

using engine::SceneObject;
using engine::Template;
using TolvarGames::AssetManagement::AddresablesSystem;
using TolvarGames::AssetManagement::AddressablesSystem;
using TolvarGames::AssetManagement::AsyncOperationHandleHolder;
using TolvarGames::AssetManagement::AsyncOperationSceneObjectHandleHolder;
using TolvarGames::Core::Tolvar;

namespace {

// Fixture that puts two small template files on disk and drives the asset systems against the real
// loader. A test starts a load or an instantiation, steps frames with Settle and one more Frame,
// and only then looks at what the callbacks stored.
class AddressablesSystemTest : public testsupport::FrameworkTest {
protected:
    void RegisterTypes() override {
        FrameworkTest::RegisterTypes();
        TolvarGames::AssetManagement::RegisterAssetTypes();
    }
    void SetUp() override {
        FrameworkTest::SetUp();
        PlaceTolvar();
        PlaceAppSystem(TolvarGames::Save::SaveFormat::JSON);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a load can read it.
        std::ofstream(dataDir / "Crate.json") << R"({"template": {"name": "Crate"}})";
        std::ofstream(dataDir / "Barrel.json") << R"({"template": {"name": "Barrel"}})";
    }
    // The tests pass the same string to the loads and to IsCached, so both speak of the same
    // asset.
    std::string Path(const std::string& name) const { return (dataDir / name).string(); }
    // Frames until the worker's reads have been taken up by the main thread.
    void Settle() {
        // Waiting for the worker first keeps the number of frames a test needs independent of how
        // long the disk takes.
        engine->Service<engine::AssetLoader>().WaitForWorker();
        Frame();
    }
    AddressablesSystem* Assets() { return Tolvar::GetSystem<AddressablesSystem>(); }
};

TEST_F(AddressablesSystemTest, ALoadReportsProgressThenCompletesAndItsHandleIsKeptByClass) {
    std::shared_ptr<Template> loaded;
    std::vector<float> progress;
    // Both callbacks write to locals by reference, so the frames that run them must be stepped
    // before the test returns.
    Assets()->LoadAssetAsync<Template>(Path("Crate.json"), [&](std::shared_ptr<Template> t) { loaded = t; },
                                       [&](float p) { progress.push_back(p); });
    EXPECT_FALSE(progress.empty());  // checked in the frame it started
    Settle();
    Frame();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->RootName(), "Crate");
    ASSERT_TRUE(AsyncOperationHandleHolder<Template>::HasInstance());
    // One load so far gives one handle; the count is taken before the same path is asked for again
    // below.
    EXPECT_EQ(AsyncOperationHandleHolder<Template>::Instance().Handles().size(), 1u);

    // A cached asset completes inside the call, without waiting a frame.
    int completedAtOnce = 0;
    Assets()->LoadAssetAsync<Template>(Path("Crate.json"), [&](std::shared_ptr<Template>) { ++completedAtOnce; });
    // No frame is stepped between the call and this check, so the count can only come from a
    // callback run inside LoadAssetAsync.
    EXPECT_EQ(completedAtOnce, 1);
}

TEST_F(AddressablesSystemTest, ALoadOfTheWrongClassCompletesWithNothing) {
    bool called = false;
    // Starts non-null on purpose: finding nullptr at the end proves that the callback overwrote
    // it, which an empty pointer could not show.
    std::shared_ptr<TolvarGames::App::AppSettings> settings = std::make_shared<TolvarGames::App::AppSettings>();
    Assets()->LoadAssetAsync<TolvarGames::App::AppSettings>(Path("Crate.json"),
                                                            [&](std::shared_ptr<TolvarGames::App::AppSettings> s) {
                                                                called = true;
                                                                settings = s;
                                                            });
    Settle();
    Frame();
    EXPECT_TRUE(called);
    EXPECT_EQ(settings, nullptr);
}

TEST_F(AddressablesSystemTest, ReleasesInOneFrameCauseOneUnloadAtItsEnd) {
    std::shared_ptr<Template> crate, barrel;
    Assets()->LoadAssetAsync<Template>(Path("Crate.json"), [&](std::shared_ptr<Template> t) { crate = t; });
    Assets()->LoadAssetAsync<Template>(Path("Barrel.json"), [&](std::shared_ptr<Template> t) { barrel = t; });
    Settle();
    Frame();
    ASSERT_TRUE(crate && barrel);
    // The raw address is taken before the owning pointer is reset, because it is what names the
    // asset to release.
    const Template* crateAsset = crate.get();
    // The test gives up its own references, so that it holds neither asset itself when the unload
    // runs.
    crate.reset();
    barrel.reset();

    Assets()->ReleaseLoadedTargetAsset(crateAsset);
    EXPECT_TRUE(Assets()->IsUnloadPending());
    Assets()->ReleaseAllLoadedAssets();  // joins the pending unload
    // A release only schedules the unload; the asset stays cached until the frame below ends.
    EXPECT_TRUE(engine->Content().IsCached(Path("Crate.json")));
    Frame();
    EXPECT_FALSE(Assets()->IsUnloadPending());
    EXPECT_FALSE(engine->Content().IsCached(Path("Crate.json")));
    EXPECT_FALSE(engine->Content().IsCached(Path("Barrel.json")));
    EXPECT_TRUE(AsyncOperationHandleHolder<Template>::Instance().Handles().empty());
}

TEST_F(AddressablesSystemTest, ReleasingNothingSchedulesAnUnloadExceptForAClassNeverLoaded) {
    // The type of the null pointer selects the class, here Template, which this test has not
    // loaded.
    const Template* never = nullptr;
    Assets()->ReleaseLoadedTargetAsset(never);
    EXPECT_FALSE(Assets()->IsUnloadPending());
    // Unlike the call above, releasing everything schedules an unload even though nothing was
    // loaded.
    Assets()->ReleaseAllLoadedAssets();
    EXPECT_TRUE(Assets()->IsUnloadPending());
    Frame();
    EXPECT_FALSE(Assets()->IsUnloadPending());
}

TEST_F(AddressablesSystemTest, InstantiationsShareOneHolderAndTheInstanceVariantDestroysThem) {
    SceneObject* made = nullptr;
    Assets()->InstantiateAssetAsync(Path("Crate.json"), [&](SceneObject* o) { made = o; });
    Settle();
    Frame();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Crate");
    auto& shared = AsyncOperationHandleHolder<SceneObject>::Instance();
    ASSERT_EQ(shared.Handles().size(), 1u);
    Assets()->ReleaseTargetSceneObject(made);  // releases the handle; the instance stays
    EXPECT_TRUE(shared.Handles().empty());

    // A local holder, separate from the shared one above, so its count starts from nothing.
    AsyncOperationSceneObjectHandleHolder instances;
    auto handle = engine->Service<engine::AssetLoader>().Instantiate(Path("Crate.json"));
    // The template was already read for the first instantiation, so this handle must be done
    // without a frame; Instance is read from it straight away.
    ASSERT_TRUE(handle.IsDone());
    // A Ref tests false once its object is destroyed, which a raw pointer could not report.
    engine::Ref<SceneObject> instance = handle.Instance();
    instances.AddNewOperationHandle(handle);
    instances.ReleaseAll();
    EXPECT_EQ(instances.Handles().size(), 1u);  // kept, unlike the plain holder
    Frame();
    EXPECT_FALSE(instance);
}

TEST_F(AddressablesSystemTest, TheOlderSystemsProgressFallsFromOneAndReleaseAllUnloadsAtOnce) {
    auto* older = Tolvar::GetSystem<AddresablesSystem>();
    std::vector<float> remaining;
    SceneObject* made = nullptr;
    older->InstantiateSceneObject(Path("Barrel.json"), [&](SceneObject* o) { made = o; },
                                  [&](float r) { remaining.push_back(r); });
    ASSERT_FALSE(remaining.empty());
    // Nothing has been stepped yet, so this value was reported inside the call. It is the part
    // remaining, which begins at 1, not the part done.
    EXPECT_EQ(remaining.front(), 1.0f);
    Settle();
    Frame();
    ASSERT_NE(made, nullptr);
    for (float r : remaining) EXPECT_LE(r, 1.0f);
    EXPECT_EQ(older->InstantiatedSceneObjects().size(), 1u);

    older->ForceReleaseAll();
    EXPECT_TRUE(older->InstantiatedSceneObjects().empty());
    // No frame lies between the release and this check, in contrast to the other system, which
    // waits for the end of the frame.
    EXPECT_FALSE(engine->Content().IsCached(Path("Barrel.json")));
}

}  // namespace
