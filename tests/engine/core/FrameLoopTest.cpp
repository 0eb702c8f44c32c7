// The order of one frame, physics steps per frame, time, and routines on components.
#include <gtest/gtest.h>

#include "engine/core/DebugLines.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Recorder.h"

using engine::FramePhase;
using engine::Routine;
using engine::SceneObject;
using testing::ElementsAre;
using testsupport::Journal;
using testsupport::Recorder;

namespace {

// The journal is shared by the tests of the process, so SetUp empties it after the base class has
// built the engine; otherwise entries from an earlier test would show up in the first check.
class FrameLoopTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    // The lambda keeps the pointer, not a copy of the text, so name must outlive the engine's
    // hooks. The string literals passed below do.
    void Hook(FramePhase phase, const char* name) {
        engine->AddFrameHook(phase, [name] { Journal().push_back(name); });
    }
};

// The loop has no other suspension point than these awaits. A kind outside 0 to 3 would spin
// forever and fill the journal.
Routine Waiter(const char* name, int kind) {
    while (true) {
        if (kind == 0) co_await engine::NextPhysicsStep{};
        if (kind == 1) co_await engine::NextFrame{};
        if (kind == 2) co_await engine::EndOfFrame{};
        if (kind == 3) co_await engine::WaitSeconds{0};
        Journal().push_back(name);
    }
}

TEST_F(FrameLoopTest, OneFrameRunsItsPhasesInTheDocumentedOrder) {
    // The hooks are registered in another order than their phases run ("simulate" before
    // "before-step"), so the expected order can come from the phase alone, not from registration.
    Hook(FramePhase::PhysicsSimulation, "simulate");
    Hook(FramePhase::PhysicsAnimation, "physics-animators");
    Hook(FramePhase::BeforePhysicsStep, "before-step");
    Hook(FramePhase::PointerDispatch, "pointer");
    Hook(FramePhase::Tweens, "tweens");
    Hook(FramePhase::Animators, "animators");
    Hook(FramePhase::Render, "render");
    auto* recorder = SceneObject::Create("A")->AddComponent<Recorder>();
    recorder->StartRoutine(Waiter("physics-routine", 0));
    recorder->StartRoutine(Waiter("frame-routine", 1));
    recorder->StartRoutine(Waiter("end-routine", 2));
    recorder->StartRoutine(Waiter("timed-routine", 3));
    // Marked for destruction before the frame starts, Doomed must still receive each callback of
    // that frame. Its OnDisable and OnDestroy come last, after the end-of-frame routine.
    engine::Ref<SceneObject> doomed(SceneObject::Create("Doomed"));
    doomed->AddComponent<Recorder>();
    engine::Destroy(doomed.Get());
    // Adding the recorders has already journaled OnCreate and OnEnable, which are not part of the
    // frame under test.
    Journal().clear();

    // This helper runs a whole frame that includes one physics step. A plain first Frame() would
    // not do, because 1/60 s is shorter than one step of 0.02 s.
    PhysicsStep();
    EXPECT_THAT(Journal(),
                ElementsAre("A.OnFirstFrame", "Doomed.OnFirstFrame", "before-step", "A.OnPhysicsStep",
                            "Doomed.OnPhysicsStep", "physics-animators", "simulate", "physics-routine",
                            "pointer", "A.OnUpdate", "Doomed.OnUpdate", "frame-routine", "timed-routine",
                            "tweens", "animators", "A.OnLateUpdate", "Doomed.OnLateUpdate", "render",
                            "end-routine", "Doomed.OnDisable", "Doomed.OnDestroy"));
    EXPECT_FALSE(doomed);
}

TEST_F(FrameLoopTest, PhysicsStepsFollowGameTimeWithACap) {
    auto& time = engine->GetTime();
    std::vector<uint64_t> stepsPerFrame;
    for (int i = 0; i < 6; ++i) {
        // The counter runs on over the engine's life, so the steps of one frame are the difference
        // around it. After frame n, n/60 s of game time hold floor(n / 1.2) steps: 0, 1, 2, 3, 4,
        // 5. The sixth frame lands exactly on the fifth step, so rounding must not make it fall
        // short.
        uint64_t before = time.PhysicsStepCount();
        Frame();
        stepsPerFrame.push_back(time.PhysicsStepCount() - before);
    }
    // Six frames of 1/60 s are 0.1 s: five steps of 0.02 s, the first frame owing none.
    EXPECT_THAT(stepsPerFrame, ElementsAre(0, 1, 1, 1, 1, 1));
    EXPECT_NEAR(time.PhysicsTime(), 0.1, 1e-9);

    time.SetTimeScale(0.5f);
    uint64_t before = time.PhysicsStepCount();
    Frame(12);
    EXPECT_EQ(time.PhysicsStepCount() - before, 5u) << "half speed: 0.1 s of game time in 12 frames";

    time.SetTimeScale(1);
    before = time.PhysicsStepCount();
    // One second owes 50 steps of 0.02 s. The count must stop at the cap instead, so that a stall
    // does not cause an even longer frame.
    engine->RunFrame(1.0);  // a long stall
    EXPECT_EQ(time.PhysicsStepCount() - before, static_cast<uint64_t>(time.MaxPhysicsStepsPerFrame()));
    before = time.PhysicsStepCount();
    Frame();
    // An ordinary frame adds 1/60 s, less than one step, so more than one step here would mean
    // that the backlog of the stall was kept.
    EXPECT_LE(time.PhysicsStepCount() - before, 1u) << "the dropped steps are not made up later";
}

TEST_F(FrameLoopTest, DeltaTimeIsTheStepLengthInsideAPhysicsStep) {
    // Both callbacks make the same DeltaTime() call; the value depends on which part of the frame
    // is running.
    struct Probe : engine::Component {
        float inStep = 0, inUpdate = 0;
        void OnPhysicsStep() override { inStep = engine::Time::Get().DeltaTime(); }
        void OnUpdate() override { inUpdate = engine::Time::Get().DeltaTime(); }
    };
    auto* probe = SceneObject::Create("P")->AddComponent<Probe>();
    // The scale changes how many steps run, not how long a step is. Three frames at double speed
    // make 0.1 s of game time, enough for steps to run and fill inStep, while an update sees 2/60
    // s.
    engine->GetTime().SetTimeScale(2);
    Frame(3);
    EXPECT_FLOAT_EQ(probe->inStep, 0.02f);
    EXPECT_FLOAT_EQ(probe->inUpdate, 2.0f / 60.0f);
}

// The count is held by reference, so the variable must outlive the routine. The test below ends
// its routines before its local goes out of scope.
Routine CountFrames(int& count) {
    while (true) {
        co_await engine::NextFrame{};
        ++count;
    }
}

TEST_F(FrameLoopTest, ComponentRoutinesStopWithTheComponentAndCannotStartWhenInactive) {
    SceneObject* object = SceneObject::Create("A");
    auto* recorder = object->AddComponent<Recorder>();
    int frames = 0;
    engine::RoutineHandle handle = recorder->StartRoutine(CountFrames(frames));
    Frame(3);
    EXPECT_EQ(frames, 3);
    // Disabling the component and deactivating its object differ: routines survive the first and
    // are ended by the second.
    recorder->SetEnabled(false);
    Frame();
    EXPECT_EQ(frames, 4) << "disabling the component leaves its routines running";
    object->SetActive(false);
    EXPECT_FALSE(handle.IsRunning());
    Frame();
    EXPECT_EQ(frames, 4);

    // A refused start still returns a handle, one that is not running, and logs a single error
    // instead of throwing.
    EXPECT_FALSE(recorder->StartRoutine(CountFrames(frames)).IsRunning());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("inactive"), std::string::npos);

    // The object must be active again for the start to be accepted. Destroying the object is then
    // the second way to end a routine.
    object->SetActive(true);
    handle = recorder->StartRoutine(CountFrames(frames));
    engine->DestroyImmediate(object);
    EXPECT_FALSE(handle.IsRunning());
}

Routine WaitThenNote(double seconds, bool real) {
    if (real)
        co_await engine::WaitRealSeconds{seconds};
    else
        co_await engine::WaitSeconds{seconds};
    Journal().push_back(real ? "real" : "scaled");
}

TEST_F(FrameLoopTest, TimedWaitsUseScaledOrRealTime) {
    auto* recorder = SceneObject::Create("A")->AddComponent<Recorder>();
    // At half speed a wait of 0.5 s takes 0.5 * 60 = 30 frames in real time and 60 frames in game
    // time.
    engine->GetTime().SetTimeScale(0.5f);
    Journal().clear();
    recorder->StartRoutine(WaitThenNote(0.5, false));
    recorder->StartRoutine(WaitThenNote(0.5, true));
    std::vector<int> framesUntil;
    // The limit of 60 is also the frame in which the scaled wait is due. If it came one frame
    // late, the size check below would fail rather than the loop running on.
    for (int frame = 1; frame <= 60 && framesUntil.size() < 2; ++frame) {
        size_t before = Journal().size();
        Frame();
        // Look just at what this frame added, and pass over the recorder's own callbacks, which go
        // to the same journal.
        for (size_t i = before; i < Journal().size(); ++i)
            if (Journal()[i] == "real" || Journal()[i] == "scaled") framesUntil.push_back(frame);
    }
    ASSERT_EQ(framesUntil.size(), 2u);
    EXPECT_EQ(framesUntil[0], 30) << "real time: 0.5 s";
    EXPECT_EQ(framesUntil[1], 60) << "half speed: 0.5 s of game time";
}

}  // namespace

namespace {

TEST_F(FrameLoopTest, EngineServicesHearOfPauseAndQuitAfterTheComponents) {
    SceneObject::Create("A")->AddComponent<Recorder>();
    engine->AddPauseListener(
        [](bool paused) { Journal().push_back(paused ? "service paused" : "service resumed"); });
    engine->AddQuitListener([] { Journal().push_back("service quits"); });
    Journal().clear();
    engine->SendApplicationPause(true);
    // Shutdown tells components and then services about the quit before it disables or destroys
    // anything, so a quit handler still finds its objects alive.
    engine->Shutdown();
    EXPECT_THAT(Journal(), ElementsAre("A.OnApplicationPause(true)", "service paused", "A.OnApplicationQuit",
                                       "service quits", "A.OnDisable", "A.OnDestroy"));
}

TEST_F(FrameLoopTest, DebugLinesLastTheirFrameOrTheirDuration) {
    auto& lines = engine->Service<engine::DebugLines>();
    Frame();
    lines.Add({0, 0, 0}, {1, 0, 0}, {}, 0);
    lines.Add({0, 0, 0}, {0, 1, 0}, {}, 0.1f);
    EXPECT_EQ(lines.Lines().size(), 2u);
    Frame();
    EXPECT_EQ(lines.Lines().size(), 1u) << "the line of no duration was drawn once";
    // One frame has already passed, so six more bring the line's age to 7/60 s, about 0.117 s,
    // which is past its 0.1 s.
    Frame(6);
    EXPECT_EQ(lines.Lines().size(), 0u);
}

}  // namespace

namespace {

TEST_F(FrameLoopTest, AHookMayAddAndRemoveHooksWhileItsPhaseRuns) {
    int added = 0, removedRuns = 0;
    int victim = 0;
    // The lambda reads victim by reference when it runs; the id is assigned after this
    // registration but before the first frame.
    engine->AddFrameHook(FramePhase::Tweens, [&] {
        // The changes are made on the first run alone. The counter still goes up on the second,
        // which shows that the hook survived the changes it made.
        if (added++ == 0) {
            // Enough hooks to move the storage of the running one.
            for (int i = 0; i < 64; ++i) engine->AddFrameHook(FramePhase::Tweens, [] {});
            engine->RemoveFrameHook(victim);
        }
    });
    victim = engine->AddFrameHook(FramePhase::Tweens, [&] { ++removedRuns; });
    // The victim was registered after the running hook and is removed before its turn, so it must
    // not run even in the first of the two frames.
    Frame(2);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(removedRuns, 0);
}

}  // namespace
