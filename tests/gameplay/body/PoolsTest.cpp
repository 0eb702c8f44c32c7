// The gameplay pools: the pool system's one controller per exact type, a controller's list of what
// it spawned, and the win effect played where the player wins.
#include <memory>

#include "engine/content/ContentDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/Template.h"
#include "engine/pool/ObjectPools.h"
#include "gameplay/body/pools/GamePlayPoolSystem.h"
#include "gameplay/body/pools/WinFXOnPlayerWin.h"
#include "gameplay/body/pools/WinFXPoolController.h"
#include "tests/gameplay/body/PlayerRigFixture.h"
#include "tests/support/VectorExpect.h"

namespace bodytest {
namespace {

using TolvarGames::Core::Tolvar;
using TolvarGames::GamePlay::Pools::BaseInGamePoolController;
using TolvarGames::GamePlay::Pools::GamePlayPoolSystem;
using TolvarGames::GamePlay::Pools::WinFXOnPlayerWin;
using TolvarGames::GamePlay::Pools::WinFXPoolController;

// A second controller type over the same instances, to tell types apart.
class OtherPoolController : public BaseInGamePoolController<engine::Transform> {};

// Adds to the player rig a loaded effect template and a way to create registered controllers.
// Tests that need a player call BuildPlayer themselves.
class PoolsTest : public PlayerRigTest {
protected:
    void SetUp() override {
        PlayerRigTest::SetUp();
        // The cast gives null both when the asset doesn't load and when it is something other than
        // a template; the assertion then ends the test before its body runs.
        effect = std::dynamic_pointer_cast<engine::Template>(
            engine->Content().LoadAsset((testsupport::TestContentRoot() / "fx/TestWinFX.json").string()));
        ASSERT_TRUE(effect);
    }
    template <class C>
    C* Controller(const std::string& name) {
        SceneObject* object = Object(name);
        // The object is inactive while the component is added, so the prefab is in place before
        // the controller is enabled and registers itself. Added to an active object, it could be
        // enabled without its template.
        object->SetActive(false);
        C* controller = object->AddComponent<C>();
        // Decided at compile time, because other controller types such as OtherPoolController have
        // no winFXPrefab member to assign.
        if constexpr (std::is_same_v<C, WinFXPoolController>) controller->winFXPrefab = effect;
        object->SetActive(true);
        return controller;
    }
    GamePlayPoolSystem& System() { return *Tolvar::GetSystem<GamePlayPoolSystem>(); }
    engine::ObjectPools& Pools() { return engine->Service<engine::ObjectPools>(); }

    std::shared_ptr<engine::Template> effect;
};

TEST_F(PoolsTest, ControllersAreFoundByTheirExactTypeAndTheFirstOfATypeStays) {
    System().DespawnAll();  // nothing registered: nothing happens
    auto* first = Controller<WinFXPoolController>("First");
    auto* second = Controller<WinFXPoolController>("Second");
    auto* other = Controller<OtherPoolController>("Other");
    EXPECT_EQ(System().GetPoolManager<WinFXPoolController>(), first);
    EXPECT_EQ(System().GetPoolManager<OtherPoolController>(), other);
    EXPECT_EQ(System().GetPoolManager<BaseInGamePoolController<engine::Transform>>(), nullptr)
        << "a base of the registered type does not find it";
    // Three controllers but two exact types: the second WinFXPoolController adds no entry of its
    // own.
    EXPECT_EQ(System().RegisteredCount(), 2u);

    // Disabling either one of a type removes the type.
    second->SetEnabled(false);
    EXPECT_EQ(System().GetPoolManager<WinFXPoolController>(), nullptr);
    // The first controller is still enabled here but lost its registration with the second one.
    // Going through disable and enable registers it again.
    first->SetEnabled(false);
    first->SetEnabled(true);
    EXPECT_EQ(System().GetPoolManager<WinFXPoolController>(), first);
}

TEST_F(PoolsTest, DespawnRemovesTheFirstEntryOnlyAndDespawnAllEmptiesTheList) {
    auto* controller = Controller<WinFXPoolController>("WinFX");
    engine::ParticleEffect* a = controller->SetWinFx(Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    ASSERT_TRUE(a);
    testsupport::ExpectNear(a->GetTransform()->Position(), Vec3(1, 2, 3), 1e-5f);
    // Sent back behind the controller's back and spawned again: the pool hands out the same
    // instance, so the list holds it twice.
    Pools().Despawn(a->GetSceneObject());
    ASSERT_EQ(controller->SetWinFx(Vec3(0), Quat(1, 0, 0, 0)), a);
    engine::ParticleEffect* b = controller->SetWinFx(Vec3(0), Quat(1, 0, 0, 0));
    // The list is now a, a, b: three entries for two instances.
    ASSERT_EQ(controller->SpawnedObjects().size(), 3u);

    // Takes out the first a and leaves a, b. The instance itself goes back to the pool although
    // one entry still names it, so being listed doesn't prove that an object is spawned.
    controller->Despawn(a);
    ASSERT_EQ(controller->SpawnedObjects().size(), 2u);
    EXPECT_EQ(controller->SpawnedObjects()[0].Get(), a) << "the second entry of it stays";
    EXPECT_EQ(controller->SpawnedObjects()[1].Get(), b);
    EXPECT_FALSE(Pools().IsSpawned(a->GetSceneObject()));

    // The system reaches every registered controller; afterwards nothing is listed any more.
    controller->SetWinFx(Vec3(0), Quat(1, 0, 0, 0));
    System().DespawnAll();
    EXPECT_TRUE(controller->SpawnedObjects().empty());
    EXPECT_FALSE(Pools().IsSpawned(b->GetSceneObject()));
    EXPECT_EQ(Pools().SpawnedCount(), 0u);
    // b is no longer listed and already back in the pool; despawning it once more must leave the
    // count at zero.
    controller->Despawn(b);
    EXPECT_EQ(Pools().SpawnedCount(), 0u);
}

TEST_F(PoolsTest, SpawningWithoutATemplateIsAnErrorNotACrash) {
    auto* controller = Controller<WinFXPoolController>("WinFX");
    // Cleared after registration, so the controller is reachable but has nothing to spawn. The
    // call must then return null, list nothing and log an error.
    controller->winFXPrefab.reset();
    EXPECT_EQ(controller->SetWinFx(Vec3(0), Quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(controller->SpawnedObjects().empty());
    EXPECT_THAT(Errors(), ::testing::Contains(::testing::HasSubstr("no template")));
}

TEST_F(PoolsTest, TheWinEffectPlaysOnceAtThePlayerWhenItWins) {
    BuildPlayer();
    auto* controller = Controller<WinFXPoolController>("WinFX");
    Object("Binding")->AddComponent<WinFXOnPlayerWin>()->offset = Vec3(0, 1, 0);
    // The expected place is the base character's position plus the binding's offset: (2, 0, 5) +
    // (0, 1, 0) = (2, 1, 5).
    follower->BaseCharacter()->SetPosition(Vec3(2, 0, 5));
    Frame(3);
    // Three frames without a win must spawn nothing, which shows that the effect waits for the win
    // and not just for the binding to be enabled.
    EXPECT_TRUE(controller->SpawnedObjects().empty());
    player->OnGameWon();
    Frame(3);
    // Three frames have passed since the win, so an effect spawned anew each frame would give more
    // than one entry.
    ASSERT_EQ(controller->SpawnedObjects().size(), 1u);
    engine::ParticleEffect* effect = controller->SpawnedObjects()[0].Get();
    testsupport::ExpectNear(effect->GetTransform()->Position(), Vec3(2, 1, 5), 1e-4f);
    EXPECT_TRUE(effect->IsPlaying());
}

}  // namespace
}  // namespace bodytest
