// Component callbacks: creation, enabling, first frame, per-frame order, destruction.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

using engine::Ref;
using engine::SceneObject;
using testing::ElementsAre;
using testsupport::Journal;
using testsupport::Recorder;

namespace {

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    // Emptying the journal on each read lets a test check one step at a time: the result holds
    // just the callbacks since the previous call.
    std::vector<std::string> TakeJournal() {
        auto out = Journal();
        Journal().clear();
        return out;
    }
};

TEST_F(LifecycleTest, AddingToAnActiveObjectCreatesAndEnablesAtOnceAndTheFirstFrameComesFirst) {
    SceneObject* object = SceneObject::Create("A");
    object->AddComponent<Recorder>();
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnCreate", "A.OnEnable"));
    PhysicsStep();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("A.OnFirstFrame", "A.OnPhysicsStep", "A.OnUpdate", "A.OnLateUpdate"));
    // OnFirstFrame is missing the second time: it runs once, ahead of the first physics step.
    PhysicsStep();
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnPhysicsStep", "A.OnUpdate", "A.OnLateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndReactivationDoesNotCreateAgain) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    // The parent is switched off before any component exists, so neither OnCreate nor OnEnable may
    // run when the recorders are added.
    parent->SetActive(false);
    // The child's recorder is added first on purpose. The parent still comes first on activation,
    // so the order follows the hierarchy and not the time of adding.
    child->AddComponent<Recorder>();
    parent->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    // Hierarchy order: the parent's components, then the child's.
    EXPECT_THAT(TakeJournal(), ElementsAre("P.OnCreate", "P.OnEnable", "C.OnCreate", "C.OnEnable"));
    parent->SetActive(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("P.OnDisable", "C.OnDisable"));
    parent->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("P.OnEnable", "C.OnEnable"));
    // Deactivated before its first frame, so the first frame is still to come.
    Frame();
    // No frame ran while the objects were active, and the earlier Frame() passed while they were
    // inactive, so it did not use up their first frame.
    EXPECT_EQ(TakeJournal().front(), "P.OnFirstFrame");
}

TEST_F(LifecycleTest, ActiveFlagsAreSetBeforeAnyCallbackRuns) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    parent->SetActive(false);
    bool childActiveSeenByParent = false;
    auto* recorder = parent->AddComponent<Recorder>();
    // The parent's OnEnable runs while SetActive(true) is still at work. If flags were set object
    // by object together with the callbacks, the child would still read as inactive here.
    recorder->onCallback = [&](Recorder&, const std::string& callback) {
        if (callback == "OnEnable") childActiveSeenByParent = child->ActiveInHierarchy();
    };
    parent->SetActive(true);
    EXPECT_TRUE(childActiveSeenByParent);
}

TEST_F(LifecycleTest, ADisabledComponentIsCreatedButNotEnabledNorStarted) {
    SceneObject* object = SceneObject::Create("A");
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>();
    // The component is disabled while its object is inactive, so OnCreate has not run yet.
    // Activation then gives OnCreate alone, and two frames add nothing.
    recorder->SetEnabled(false);
    object->SetActive(true);
    Frame(2);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnCreate"));
    EXPECT_FALSE(recorder->IsActiveAndEnabled());
    recorder->SetEnabled(true);
    // This is the third frame of the test. At 3/60 = 0.05 s two steps are due and one was made
    // before, so exactly one OnPhysicsStep follows OnFirstFrame.
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnEnable", "A.OnFirstFrame", "A.OnPhysicsStep", "A.OnUpdate",
                                           "A.OnLateUpdate"));
}

TEST_F(LifecycleTest, DeferredDestructionRunsAtTheEndOfTheFrameDisablingAllBeforeDestroyingAny) {
    SceneObject* parent = SceneObject::Create("P");
    SceneObject* child = SceneObject::Create("C", parent);
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    // This frame uses up the first-frame callbacks. It is also too short for a physics step, so
    // the next frame has exactly one.
    Frame();
    TakeJournal();
    Ref<SceneObject> parentRef(parent), childRef(child);
    // Destroying the parent takes the child with it. Both get OnDisable before either gets
    // OnDestroy, so an OnDisable handler can still use the other object.
    engine::Destroy(parent);
    EXPECT_TRUE(parentRef) << "deferred: still there until the end of the frame";
    Frame();
    EXPECT_THAT(TakeJournal(), ElementsAre("P.OnPhysicsStep", "C.OnPhysicsStep", "P.OnUpdate", "C.OnUpdate",
                                           "P.OnLateUpdate", "C.OnLateUpdate", "P.OnDisable", "C.OnDisable",
                                           "P.OnDestroy", "C.OnDestroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(parentRef.IsDestroyed());
}

TEST_F(LifecycleTest, DelayedDestructionWaitsForScaledTime) {
    SceneObject* object = SceneObject::Create("A");
    Ref<SceneObject> ref(object);
    // At 1/60 s a frame, 0.5 s is reached on frame 30, so the object must live through 29 frames
    // and be gone after one more.
    engine::Destroy(object, 0.5);
    Frame(29);  // 0.483 s
    EXPECT_TRUE(ref);
    Frame(1);  // 0.5 s
    EXPECT_FALSE(ref);

    SceneObject* slow = SceneObject::Create("B");
    Ref<SceneObject> slowRef(slow);
    engine->GetTime().SetTimeScale(0.5f);
    engine::Destroy(slow, 0.5);
    // At half speed a frame is worth 1/120 s: 59 frames make about 0.492 s and the sixtieth
    // reaches 0.5 s.
    Frame(59);
    EXPECT_TRUE(slowRef) << "half speed: 0.5 s of game time takes 60 frames";
    Frame(1);
    EXPECT_FALSE(slowRef);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObjectAndTheTransformCannotGo) {
    SceneObject* object = SceneObject::Create("A");
    auto* recorder = object->AddComponent<Recorder>();
    Ref<Recorder> ref(recorder);
    TakeJournal();
    // The immediate form runs OnDisable and OnDestroy before it returns, without waiting for the
    // end of a frame.
    engine->DestroyImmediate(recorder);
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnDisable", "A.OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);

    // An object keeps its transform for life. The request is refused with one logged error and
    // changes nothing.
    engine->DestroyImmediate(object->GetTransform());
    EXPECT_NE(object->GetTransform(), nullptr);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(LifecycleTest, DestroyingDuringAPassSkipsTheDestroyedAndAddedComponentsWaitForTheNextFrame) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    auto* first = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    Frame();
    TakeJournal();
    // The callback acts inside the update pass, when A has been visited and B has not. It then
    // clears itself, because b no longer exists in the next frame.
    first->onCallback = [&](Recorder& self, const std::string& callback) {
        if (callback != "OnUpdate") return;
        engine->DestroyImmediate(b);
        SceneObject::Create("N")->AddComponent<Recorder>();
        self.onCallback = nullptr;
    };
    Frame();
    // B.OnUpdate is missing because B went before its turn. N is created and enabled at once but
    // gets no OnLateUpdate, since its per-frame callbacks begin with the next frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnPhysicsStep", "B.OnPhysicsStep", "A.OnUpdate", "B.OnDisable",
                                           "B.OnDestroy", "N.OnCreate", "N.OnEnable", "A.OnLateUpdate"));
    Frame();
    // N's first frame comes before the physics step of all components, and from then on N follows
    // A in each pass.
    EXPECT_THAT(TakeJournal(), ElementsAre("N.OnFirstFrame", "A.OnPhysicsStep", "N.OnPhysicsStep",
                                           "A.OnUpdate", "N.OnUpdate", "A.OnLateUpdate", "N.OnLateUpdate"));
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndEndsOnlyThatCall) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    auto* thrower = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    Frame();
    TakeJournal();
    // The recorder notes a callback before it calls this function, so "A.OnUpdate" is in the
    // journal although the call throws.
    thrower->onCallback = [](Recorder&, const std::string& callback) {
        if (callback == "OnUpdate") throw std::runtime_error("boom");
    };
    // Two frames show that the thrower is neither disabled nor removed: it throws again, B is
    // still updated, and A still gets its OnLateUpdate. One error is logged per throw.
    Frame(2);
    const std::vector<std::string> oneFrame = {"A.OnPhysicsStep", "B.OnPhysicsStep", "A.OnUpdate",
                                               "B.OnUpdate",      "A.OnLateUpdate",  "B.OnLateUpdate"};
    std::vector<std::string> twoFrames = oneFrame;
    twoFrames.insert(twoFrames.end(), oneFrame.begin(), oneFrame.end());
    EXPECT_EQ(TakeJournal(), twoFrames);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find("boom"), std::string::npos);
    EXPECT_NE(Errors()[0].find("OnUpdate on 'A'"), std::string::npos);
}

TEST_F(LifecycleTest, OnlyComponentsThatOverrideACallbackAreVisitedForIt) {
    // The mask comes from the class alone, without an instance. An engine pass can therefore leave
    // out components that would do nothing in it.
    EXPECT_EQ(engine::Component::CallbackMaskOf<testsupport::Quiet>(), 0u);
    EXPECT_EQ(engine::Component::CallbackMaskOf<testsupport::UpdateOnly>(), engine::kCallbackUpdate);
    SceneObject* object = SceneObject::Create("A");
    object->AddComponent<testsupport::Quiet>();
    auto* updating = object->AddComponent<testsupport::UpdateOnly>();
    Frame();
    EXPECT_EQ(engine->UpdateListSize(), 1u);
    EXPECT_EQ(updating->updates, 1);
    updating->SetEnabled(false);
    // The size is read after a full frame, so the test does not demand that the list shrinks at
    // the moment of disabling.
    Frame();
    EXPECT_EQ(engine->UpdateListSize(), 0u);
    EXPECT_EQ(updating->updates, 1);
}

TEST_F(LifecycleTest, PauseAndQuitReachEveryEnabledListenerAndShutdownDestroysEverything) {
    SceneObject::Create("A")->AddComponent<Recorder>();
    Frame();
    TakeJournal();
    engine->SendApplicationPause(true);
    EXPECT_TRUE(engine->GetApplication().IsPaused());
    engine->SendApplicationPause(false);
    EXPECT_FALSE(engine->GetApplication().IsPaused());
    // Quit is sent while the component is still enabled; OnDisable and OnDestroy follow it.
    engine->Shutdown();
    EXPECT_THAT(TakeJournal(), ElementsAre("A.OnApplicationPause(true)", "A.OnApplicationPause(false)",
                                           "A.OnApplicationQuit", "A.OnDisable", "A.OnDestroy"));
    EXPECT_TRUE(engine->GetApplication().IsQuitting());
}

}  // namespace
