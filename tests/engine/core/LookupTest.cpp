// Finding components on an object, up and down the hierarchy, and across the loaded scenes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

using engine::SceneObject;

namespace {

// The interface does not derive from Component, so a lookup by it has to test the actual type of
// each component rather than follow the component's base class.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};
struct Greeter : engine::Component, IGreeter {
    // Name() gives the name of the owning object, so a greeting tells the tests which object a
    // lookup found.
    std::string Greet() const override { return Name(); }
};
struct Marker : engine::Component {};

class LookupTest : public testsupport::EngineTest {
protected:
    // Root [Marker] > A [Greeter] > A1 [Greeter], Root > B (inactive) [Greeter, Marker]
    void SetUp() override {
        EngineTest::SetUp();
        root = SceneObject::Create("Root");
        root->AddComponent<Marker>();
        a = SceneObject::Create("A", root);
        a->AddComponent<Greeter>();
        a1 = SceneObject::Create("A1", a);
        a1->AddComponent<Greeter>();
        b = SceneObject::Create("B", root);
        b->AddComponent<Greeter>();
        b->AddComponent<Marker>();
        b->SetTag("Enemy");
        // B is switched off after its components are in place. It is the one inactive object, and
        // the tests use it to tell the default lookups from those that include inactive objects.
        b->SetActive(false);
    }
    SceneObject *root, *a, *a1, *b;
};

TEST_F(LookupTest, OnTheObjectByClassAndByInterface) {
    // The two pointers may differ in address, as IGreeter is a second base. The comparison
    // converts the class pointer to the interface first, so it asks whether both are the same
    // component.
    EXPECT_EQ(a->GetComponent<Greeter>(), a->GetComponent<IGreeter>());
    EXPECT_EQ(a->GetComponent<IGreeter>()->Greet(), "A");
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(b->GetComponents<engine::Component>().size(), 3u) << "transform, greeter, marker";
}

TEST_F(LookupTest, AncestorsAndDescendantsInHierarchyOrder) {
    // The search climbs from A1 past A, which has no marker, to the root.
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
    EXPECT_EQ(a1->GetComponentInParent<IGreeter>()->Greet(), "A1") << "the object itself comes first";
    EXPECT_EQ(root->GetComponentInChildren<IGreeter>()->Greet(), "A");

    auto active = root->GetComponentsInChildren<IGreeter>();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->Greet(), "A");
    EXPECT_EQ(active[1]->Greet(), "A1");
    auto all = root->GetComponentsInChildren<IGreeter>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2]->Greet(), "B");
    // The inactive rule covers the starting object too: B has a marker, but it is found only when
    // inactive objects are asked for.
    EXPECT_EQ(b->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(b->GetComponentInChildren<Marker>(true), nullptr);
}

TEST_F(LookupTest, AcrossScenesAndByTag) {
    engine->Scenes().CreateScene("Second");
    // New objects go into the active scene, so without this call Other would land in the first
    // one.
    engine->Scenes().SetActiveScene(engine->Scenes().GetSceneByName("Second")->Handle());
    SceneObject* other = SceneObject::Create("Other");
    other->AddComponent<Greeter>();
    EXPECT_EQ(other->GetScene()->Name(), "Second");

    auto greeters = engine::FindObjectsOfType<IGreeter>();
    // A and A1 come from the first scene and Other from the second; B is inactive and is left out
    // until the call below passes true.
    ASSERT_EQ(greeters.size(), 3u);
    EXPECT_EQ(greeters[2]->Greet(), "Other");
    EXPECT_EQ(engine::FindFirstObjectOfType<Greeter>()->Name(), "A");
    EXPECT_EQ(engine::FindObjectsOfType<IGreeter>(true).size(), 4u);

    EXPECT_EQ(engine->FindWithTag("Enemy"), nullptr) << "inactive objects are not found by tag";
    b->SetActive(true);
    EXPECT_EQ(engine->FindWithTag("Enemy"), b);
    // Root, A, A1 and Other never had a tag set and count as "Untagged"; B is active by now but
    // carries "Enemy".
    EXPECT_EQ(engine->FindAllWithTag("Untagged").size(), 4u);
    EXPECT_EQ(engine->Find("Root/A/A1"), a1);
    EXPECT_EQ(engine->Find("Root/Missing"), nullptr);
}

TEST_F(LookupTest, ReferencesReadEmptyOnceTheTargetIsGoneEvenThroughAnInterface) {
    engine::Ref<IGreeter> greeter(a1->GetComponent<IGreeter>());
    engine::Ref<engine::Transform> transform(a1->GetTransform());
    ASSERT_TRUE(greeter);
    // Destroying A takes its child A1 with it, so references to A1's greeter and transform both
    // read empty. B's greeter is the one left, found because inactive objects are included.
    engine->DestroyImmediate(a);
    EXPECT_FALSE(greeter);
    EXPECT_FALSE(transform);
    EXPECT_EQ(greeter.Get(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<IGreeter>(true).size(), 1u);
}

}  // namespace
