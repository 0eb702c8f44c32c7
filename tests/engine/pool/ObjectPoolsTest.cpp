// Spawning and despawning templates through the pools: placement, reuse, notifications, delays and
// objects that no pool made.
#include "engine/pool/ObjectPools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistration.h"
#include "engine/pool/IPoolable.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// The list is shared by all probes and outlives each test, so SetUp has to clear it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Notes its lifecycle and pool notifications as "<object>.<what>".
class PoolProbe : public Component, public IPoolable {
public:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnSpawned() override { Note("spawned"); }
    void OnDespawned() override { Note("despawned"); }
    void Note(const char* what) { Calls().push_back(Name() + "." + what); }
};

// The template has a child, and both objects carry a probe, so a single spawn shows the order of
// notifications between parent and child.
class ObjectPoolsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
        // The template names this type, so it must be registered before Load reads the file.
        RegisterType<PoolProbe>("Test.PoolProbe");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when Load opens it.
        std::ofstream(dataDir / "Spark.json") << R"({"template": {"name": "Spark", "position": [1, 2, 3],
            "scale": [2, 2, 2], "components": [{"type": "Test.PoolProbe"}],
            "children": [{"name": "Glow", "components": [{"type": "Test.PoolProbe"}]}]}})";
        spark = engine->Content().Load<Template>((dataDir / "Spark.json").string());
    }
    ObjectPools& Pools() { return engine->Service<ObjectPools>(); }
    std::shared_ptr<Template> spark;
};

TEST_F(ObjectPoolsTest, DespawnedInstancesAreReusedWithNotifications) {
    SceneObject* first = Pools().Spawn(spark);
    ASSERT_NE(first, nullptr);
    // Each object is created and enabled in turn, parent first. OnSpawned comes only when the
    // whole tree is enabled, so it may rely on the children being ready.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Spark.create", "Spark.enable", "Glow.create", "Glow.enable",
                                                 "Spark.spawned", "Glow.spawned"}));
    EXPECT_TRUE(Pools().IsSpawned(first));
    Calls().clear();
    EXPECT_TRUE(Pools().Despawn(first));
    // OnDespawned runs before anything is disabled, so a component still sees its object active
    // there.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Spark.despawned", "Glow.despawned", "Spark.disable",
                                                 "Glow.disable"}));
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(Pools().IsSpawned(first));
    EXPECT_EQ(Pools().IdleCount(*spark), 1u);
    Calls().clear();
    first->GetTransform()->SetLocalPosition(Vec3(50));  // moved while out; reset on reuse
    SceneObject* second = Pools().Spawn(spark);
    EXPECT_EQ(second, first);
    // Reuse enables the objects again but does not create them again, so state set up in OnCreate
    // carries over from the earlier use.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"Spark.enable", "Glow.enable", "Spark.spawned", "Glow.spawned"}));
    EXPECT_EQ(second->GetTransform()->Position(), Vec3(1, 2, 3));
    EXPECT_EQ(Pools().IdleCount(*spark), 0u);
    SceneObject* third = Pools().Spawn(spark);  // the pool is empty: a new one
    EXPECT_NE(third, first);
    EXPECT_EQ(Pools().SpawnedCount(), 2u);
}

TEST_F(ObjectPoolsTest, SpawnPlacesLikeInstantiateWhetherNewOrReused) {
    auto* parent = SceneObject::Create("SafeArea");
    parent->GetTransform()->SetPosition(Vec3(10, 0, 0));
    parent->GetTransform()->SetLocalScale(Vec3(2));
    const Quat turn = EulerToQuat(Vec3(0, 90, 0));
    // The three instances are out together and go back together, so the first round makes three
    // and the second has to reuse them. The final idle count of 3 shows that no more were made.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new" : "reused");
        SceneObject* local = Pools().Spawn(spark, parent, false);
        EXPECT_EQ(local->Parent(), parent);
        // With false, the template's placement is taken as local to the parent, whose offset and
        // scale of 2 then apply on top.
        EXPECT_EQ(local->GetTransform()->LocalPosition(), Vec3(1, 2, 3));
        EXPECT_EQ(local->GetTransform()->LocalScale(), Vec3(2));
        SceneObject* world = Pools().Spawn(spark, parent, true);
        EXPECT_EQ(world->Parent(), parent);
        // With true, the world placement is kept. Under a parent at x = 10 with scale 2, that
        // means a local x of (1 - 10) / 2 = -4.5.
        EXPECT_EQ(world->GetTransform()->Position(), Vec3(1, 2, 3));
        EXPECT_EQ(world->GetTransform()->LossyScale(), Vec3(2));
        SceneObject* placed = Pools().Spawn(spark, Vec3(0, 0, 7), turn);
        EXPECT_EQ(placed->Parent(), nullptr);
        EXPECT_NEAR(glm::length(placed->GetTransform()->Position() - Vec3(0, 0, 7)), 0, 1e-5);
        // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 is
        // accepted.
        EXPECT_NEAR(std::abs(glm::dot(placed->GetTransform()->Rotation(), turn)), 1, 1e-5);
        for (SceneObject* o : {local, world, placed}) Pools().Despawn(o);
    }
    EXPECT_EQ(Pools().IdleCount(*spark), 3u);
}

TEST_F(ObjectPoolsTest, DelayedDespawnWaitsScaledTime) {
    SceneObject* instance = Pools().Spawn(spark);
    EXPECT_TRUE(Pools().Despawn(instance, 0.5));
    // The checks after 29 and 31 frames lie either side of the half second, which leaves room for
    // rounding.
    Frame(29);
    EXPECT_TRUE(Pools().IsSpawned(instance));
    Frame(2);
    EXPECT_FALSE(Pools().IsSpawned(instance));
    // Despawning at once overtakes a pending delayed despawn; the late one then does nothing.
    SceneObject* again = Pools().Spawn(spark);
    Pools().Despawn(again, 0.2);
    Pools().Despawn(again);
    // The only idle instance is the one just returned, so this takes the same object out again. If
    // the old delay were still pending, it would now despawn an object in use.
    Pools().Spawn(spark);
    Frame(30);
    EXPECT_TRUE(Pools().IsSpawned(again));
}

TEST_F(ObjectPoolsTest, DespawnOfObjectsNoPoolMadeOrAlreadyBack) {
    auto* stranger = SceneObject::Create("Stranger");
    // The Ref shows whether the object is gone, where the raw pointer would dangle.
    Ref<SceneObject> strangerRef(stranger);
    EXPECT_FALSE(Pools().Despawn(stranger));
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "Despawn: 'Stranger' was not spawned from a pool; destroying it instead"));
    Frame();
    EXPECT_FALSE(strangerRef);

    SceneObject* instance = Pools().Spawn(spark);
    Pools().Despawn(instance);
    Calls().clear();
    // A second despawn must not send notifications or add a second idle entry; with two entries,
    // two callers could be given the same object.
    EXPECT_FALSE(Pools().Despawn(instance));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Despawn: 'Spark' is already back in its pool"));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Pools().IdleCount(*spark), 1u);
    EXPECT_FALSE(Pools().Despawn(nullptr));
}

TEST_F(ObjectPoolsTest, DestroyedInstancesAreNotReused) {
    SceneObject* instance = Pools().Spawn(spark);
    Pools().Despawn(instance);
    // Destroyed while idle, so the next Spawn has to pass over it and make a new one. The second
    // destruction hits an object that is out, which must then leave the spawned count.
    engine->DestroyImmediate(instance);
    SceneObject* fresh = Pools().Spawn(spark);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    engine->DestroyImmediate(fresh);
    EXPECT_EQ(Pools().SpawnedCount(), 0u);
}

}  // namespace
}  // namespace engine
