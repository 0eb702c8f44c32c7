/*
 * Drives coroutine routines by hand through the passes an engine makes in a frame, and checks when
 * each one runs, ends and gives up its locals. A RoutineSet starts routines, a RoutineRunner
 * resumes them by kind of wait, and a RoutineHandle tells from outside whether one still runs.
 * Most tests write what happens into a Trace and compare it in full, so an extra, missing or
 * misplaced resume shows as a difference. SetTimes has to come before the passes of a frame, since
 * it is what tells the runner that a new frame has begun. Traces are declared before the runners
 * and sets whose frames write to them on destruction.
 */
#include "engine/core/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"

// ASan's allocation hooks, when the binary is built with it; null otherwise.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace engine {
namespace {

using Trace = std::vector<std::string>;

// Records its own destruction, to see when a routine's locals go.
struct Guard {
    // A reference, so the trace has to outlive each coroutine frame that holds a Guard, including
    // frames destroyed only when a runner or set goes.
    Trace& trace;
    std::string name;
    ~Guard() { trace.push_back(name + " destroyed"); }
};

// The basic routine of these tests. It leaves "start", "resumed" and "destroyed" behind when it
// runs to its end, but only "start" and "destroyed" when it is stopped while waiting, so the
// missing middle entry is the proof that it was not resumed. The name and the wait are taken by
// value because parameters are kept in the coroutine frame, while the caller's temporaries are
// gone after Start.
template <class Wait>
Routine WaitOnce(Trace& trace, std::string name, Wait wait) {
    Guard guard{trace, name};
    trace.push_back(name + " start");
    co_await std::move(wait);
    trace.push_back(name + " resumed");
}

// Has no end of its own and goes only when its set or runner drops it. The count rises after each
// resume, so it equals the number of times the routine was resumed.
template <class Wait>
Routine CountLoop(int& count, Wait wait) {
    for (;;) {
        // Awaits a fresh copy each round, which leaves the parameter intact for the next one; this
        // matters for waits that carry a condition.
        co_await Wait(wait);
        ++count;
    }
}

Routine Immediate(Trace& trace) {
    trace.push_back("immediate");
    // Makes the function a coroutine. Without a co_ keyword the body would run at the call and
    // return no Routine, instead of being held back until Start.
    co_return;
}

// With waitFirst false the exception leaves the body inside Start; with true it leaves during a
// later frame pass. The guard shows in both cases that the locals are unwound.
Routine Throws(Trace& trace, bool waitFirst) {
    Guard guard{trace, "thrower"};
    if (waitFirst) co_await NextFrame{};
    throw std::runtime_error("boom");
}

class RoutineTest : public testing::Test {
protected:
    void SetUp() override {
        // The log's sinks are shared by the whole process, so the fixture swaps in its capturing
        // sink for each test and TearDown puts the default back.
        Log::RemoveAllSinks();
        Log::AddSink(sink);
    }
    void TearDown() override { Log::ResetToDefault(); }

    // One whole frame in engine order, with one physics step.
    void Frame() {
        ++frameNumber;
        // The number is raised first, so the first frame is at 1/60 and not at 0. Game and real
        // time are kept equal here; tests that need them apart set the times themselves.
        runner.SetTimes(frameNumber / 60.0, frameNumber / 60.0);
        runner.ResumePhysicsStep();
        runner.ResumeFrame();
        runner.ResumeEndOfFrame();
    }

    std::shared_ptr<CapturingLogSink> sink = std::make_shared<CapturingLogSink>();
    // Members are destroyed in reverse order, so the trace, declared before the runner and the
    // set, is still there when guards in their remaining frames write to it.
    Trace trace;
    int frameNumber = 0;
    RoutineRunner runner;  // declared first: outlives the sets
    RoutineSet routines{runner};
};

// --- Starting --------------------------------------------------------------------------------

TEST_F(RoutineTest, StartRunsTheBodyUpToItsFirstWait) {
    RoutineHandle handle = routines.Start(WaitOnce(trace, "a", NextFrame{}));
    EXPECT_EQ(trace, (Trace{"a start"}));
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_TRUE(static_cast<bool>(handle));
    EXPECT_EQ(routines.RunningCount(), 1u);
    EXPECT_EQ(runner.RunningCount(), 1u);

    Frame();
    EXPECT_EQ(trace, (Trace{"a start", "a resumed", "a destroyed"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(routines.RunningCount(), 0u);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

// Locals that a routine updates together in a loop keep their values across every kind of wait.
// (An optimising compiler once vectorised such a pair and lost it at each wait: release builds only.)
Routine EaseTowards(std::vector<float>& shown, RoutineHandle& other) {
    // Both values move a tenth of the way to their targets in each step. From -177 towards -20
    // that is +15.7, giving -161.3, then -147.17 and -134.453; from 177 towards 30 it is -14.7,
    // giving 162.3, then 149.07 and 137.163. A value lost or reset at a wait would break the rest
    // of its series.
    float low = -177, high = 177;
    for (int step = 0; step < 3; ++step) {
        low += (-20 - low) * 0.1f;
        high += (30 - high) * 0.1f;
        shown.push_back(low);
        shown.push_back(high);
        // Gives each step another kind of wait: a physics pass, a condition checked in the frame
        // pass, and another routine's handle.
        switch (step) {
            case 0:
                co_await NextPhysicsStep{};
                break;
            case 1:
                co_await WaitUntil{[] { return true; }};
                break;
            default:
                co_await other;
                break;
        }
    }
}

TEST_F(RoutineTest, LocalsUpdatedTogetherSurviveEveryWait) {
    std::vector<float> shown;
    RoutineHandle other = routines.Start(WaitOnce(trace, "other", NextFrame{}));
    // The first pair of values is pushed inside Start, before the first wait; the other two pairs
    // come from the frames below.
    routines.Start(EaseTowards(shown, other));
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_THAT(shown, testing::ElementsAre(testing::FloatEq(-161.3f), testing::FloatEq(162.3f),
                                            testing::FloatEq(-147.17f), testing::FloatEq(149.07f),
                                            testing::FloatEq(-134.453f), testing::FloatEq(137.163f)));
}

TEST_F(RoutineTest, RoutineThatNeverWaitsFinishesInsideStart) {
    RoutineHandle handle = routines.Start(Immediate(trace));
    EXPECT_EQ(trace, (Trace{"immediate"}));
    EXPECT_FALSE(handle.IsRunning());
    // A routine that has ended before Start returns leaves nothing to refer to, so the caller gets
    // a handle equal to an empty one.
    EXPECT_EQ(handle, RoutineHandle{});
    EXPECT_EQ(runner.RunningCount(), 0u);
}

// Calling a coroutine function only creates it. The move leaves the first Routine empty, so Start
// has nothing to run: it logs an error and returns a handle that is not running. The empty trace
// shows that the body behind the moved Routine has not run either.
TEST_F(RoutineTest, StartingAnEmptyRoutineIsAnError) {
    Routine routine = Immediate(trace);
    Routine taken = std::move(routine);
    EXPECT_FALSE(routines.Start(std::move(routine)).IsRunning());
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "Routine: cannot start an empty routine"));
    EXPECT_TRUE(taken.IsValid());  // still owned, never started
    EXPECT_TRUE(trace.empty());
}

Routine HoldsToken(std::shared_ptr<int> token) {
    co_await NextFrame{};
    ++*token;
}

TEST_F(RoutineTest, RoutineThatIsNeverStartedReleasesItsFrameAndArguments) {
    auto token = std::make_shared<int>(0);
    {
        Routine routine = HoldsToken(token);
        Routine moved = std::move(routine);
        // One owner is the local variable and the other the parameter kept in the frame. Moving
        // the Routine hands the same frame on, so the count stays at 2 and does not rise to 3.
        EXPECT_EQ(token.use_count(), 2);  // the argument lives in the frame
    }
    EXPECT_EQ(token.use_count(), 1);
    // Still 0, so the frame was released without its body being run.
    EXPECT_EQ(*token, 0);
}

// --- Passes ----------------------------------------------------------------------------------

// The engine's calls over two frames; each kind of wait must be resumed by its own pass only,
// and once per pass at most, although the routine waits again for the same kind at once.
TEST_F(RoutineTest, EachWaitKindResumesOnlyInItsOwnPassAndOncePerPass) {
    enum Call { Times, Physics, Update, End };
    // Two frames, marked by the two Times entries; the first has two rounds of physics, update and
    // end passes. A NextFrame wait is therefore resumed by the Update at index 2, not by the one
    // at index 5, and again at index 9 after the new Times. The physics and end waits go by passes
    // and not by frames, so each of them reaches 3.
    const std::vector<Call> script = {Times, Physics, Update,  End,    Physics, Update,
                                      End,   Times,   Physics, Update, End};
    struct Case {
        const char* name;
        // A plain function pointer, which lambdas without captures convert to. What the routine
        // needs comes in as an argument, so nothing in the frame depends on a closure that is gone
        // by the time it is resumed.
        Routine (*make)(int&);
        std::vector<int> countAfterEachCall;
    };
    const Case cases[] = {
        {"NextFrame",
         [](int& n) { return CountLoop(n, NextFrame{}); },
         // a second frame pass in the same frame does not resume it again
         {0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2}},
        {"NextPhysicsStep",
         [](int& n) { return CountLoop(n, NextPhysicsStep{}); },
         {0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3}},
        {"EndOfFrame", [](int& n) { return CountLoop(n, EndOfFrame{}); }, {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineRunner localRunner;
        RoutineSet set(localRunner);
        int count = 0;
        set.Start(c.make(count));
        std::vector<int> counts;
        double time = 0;
        for (Call call : script) {
            switch (call) {
                case Times:
                    time += 0.1;
                    localRunner.SetTimes(time, time);
                    break;
                case Physics:
                    localRunner.ResumePhysicsStep();
                    break;
                case Update:
                    localRunner.ResumeFrame();
                    break;
                case End:
                    localRunner.ResumeEndOfFrame();
                    break;
            }
            // Noted after every call, Times included, so a resume in the wrong pass shows up at
            // its exact place in the list.
            counts.push_back(count);
        }
        EXPECT_EQ(counts, c.countAfterEachCall);
    }
}

// A routine started by another one while a pass runs waits for the next pass of that kind.
TEST_F(RoutineTest, RoutineStartedDuringAPassIsNotResumedByIt) {
    struct Case {
        const char* name;
        void (*pass)(RoutineRunner&);
        Routine (*make)(Trace&, RoutineSet&);
    };
    // In each case the outer routine is resumed by the pass under test and starts "late" with the
    // same kind of wait from inside it. The zero seconds and the true condition are due at once,
    // so only the rule about running passes can hold "late" back.
    const Case cases[] = {
        {"NextFrame", [](RoutineRunner& r) { r.ResumeFrame(); },
         [](Trace& t, RoutineSet& s) -> Routine {
             co_await NextFrame{};
             s.Start(WaitOnce(t, "late", NextFrame{}));
         }},
        {"WaitSeconds", [](RoutineRunner& r) { r.ResumeFrame(); },
         [](Trace& t, RoutineSet& s) -> Routine {
             co_await WaitSeconds{0};
             s.Start(WaitOnce(t, "late", WaitSeconds{0}));
         }},
        {"WaitUntil", [](RoutineRunner& r) { r.ResumeFrame(); },
         [](Trace& t, RoutineSet& s) -> Routine {
             co_await WaitUntil{[] { return true; }};
             s.Start(WaitOnce(t, "late", WaitUntil{[] { return true; }}));
         }},
        {"NextPhysicsStep", [](RoutineRunner& r) { r.ResumePhysicsStep(); },
         [](Trace& t, RoutineSet& s) -> Routine {
             co_await NextPhysicsStep{};
             s.Start(WaitOnce(t, "late", NextPhysicsStep{}));
         }},
        {"EndOfFrame", [](RoutineRunner& r) { r.ResumeEndOfFrame(); },
         [](Trace& t, RoutineSet& s) -> Routine {
             co_await EndOfFrame{};
             s.Start(WaitOnce(t, "late", EndOfFrame{}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace t;  // outlives the runner: destroyed frames still write to it
        RoutineRunner localRunner;
        RoutineSet set(localRunner);
        set.Start(c.make(t, set));
        localRunner.SetTimes(1, 1);
        c.pass(localRunner);
        // "late" has run up to its wait inside Start, but the pass that was running at that moment
        // has not resumed it.
        EXPECT_EQ(t, (Trace{"late start"}));
        localRunner.SetTimes(2, 2);
        c.pass(localRunner);
        EXPECT_EQ(t, (Trace{"late start", "late resumed", "late destroyed"}));
    }
}

// The runner tells frames apart by SetTimes, not by ResumeFrame. A wait begun at time 1 belongs to
// that frame, so the pass of that same frame leaves it alone and the one after SetTimes(2, 2)
// resumes it.
TEST_F(RoutineTest, NextFrameStartedBeforeTheFramePassWaitsForTheNextFrame) {
    // As a routine started by an update callback: after SetTimes, before ResumeFrame.
    runner.SetTimes(1, 1);
    routines.Start(WaitOnce(trace, "a", NextFrame{}));
    runner.ResumeFrame();
    runner.ResumeEndOfFrame();
    EXPECT_EQ(trace, (Trace{"a start"}));
    runner.SetTimes(2, 2);
    runner.ResumeFrame();
    EXPECT_EQ(trace, (Trace{"a start", "a resumed", "a destroyed"}));
}

// Each looper waits again as soon as it is resumed and so goes behind the others. The second frame
// repeats a, b, c, which shows that waiting again keeps the relative order.
TEST_F(RoutineTest, PassResumesRoutinesInTheOrderTheyBeganToWait) {
    auto looper = [](Trace& t, std::string name) -> Routine {
        for (;;) {
            co_await NextFrame{};
            t.push_back(name);
        }
    };
    routines.Start(looper(trace, "a"));
    routines.Start(looper(trace, "b"));
    routines.Start(looper(trace, "c"));
    Frame();
    Frame();
    EXPECT_EQ(trace, (Trace{"a", "b", "c", "a", "b", "c"}));
}

// All four waits are due in one ResumeFrame, so the trace shows the order of the stages within
// that pass. Each routine also ends before the next one is resumed, which is why every "resumed"
// is followed directly by its "destroyed".
TEST_F(RoutineTest, FramePassRunsNextFrameThenGameTimeThenRealTimeThenConditions) {
    runner.SetTimes(1, 1);
    // Started in the reverse order, so that only the pass order can put them right.
    routines.Start(WaitOnce(trace, "condition", WaitUntil{[] { return true; }}));
    routines.Start(WaitOnce(trace, "real", WaitRealSeconds{0}));
    routines.Start(WaitOnce(trace, "game", WaitSeconds{0}));
    runner.SetTimes(2, 2);
    routines.Start(WaitOnce(trace, "frame", NextFrame{}));
    // "frame" began to wait after SetTimes(2, 2) and would sit out that frame's pass. A further
    // new frame makes it due together with the other three.
    runner.SetTimes(3, 3);
    trace.clear();
    runner.ResumeFrame();
    EXPECT_EQ(trace, (Trace{"frame resumed", "frame destroyed", "game resumed", "game destroyed",
                            "real resumed", "real destroyed", "condition resumed", "condition destroyed"}));
}

// Each wait belongs to a later stage of the frame pass than the one before and is due at once, so
// a pass that took in new waits as it went along would run the whole chain in one frame. The
// expected pace is one link per frame, four frames in all.
TEST_F(RoutineTest, RoutineMovingToALaterKindIsNotResumedTwiceByOneFramePass) {
    auto chain = [](Trace& t) -> Routine {
        co_await NextFrame{};
        t.push_back("frame");
        co_await WaitSeconds{0};
        t.push_back("game");
        co_await WaitRealSeconds{0};
        t.push_back("real");
        co_await WaitUntil{[] { return true; }};
        t.push_back("condition");
    };
    routines.Start(chain(trace));
    Frame();
    EXPECT_EQ(trace, (Trace{"frame"}));
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(trace, (Trace{"frame", "game", "real", "condition"}));
}

// --- Timed waits and conditions --------------------------------------------------------------

TEST_F(RoutineTest, TimedWaitsMeasureFromTheTimesAtSuspension) {
    // Game time runs at half the speed of real time; waits start at game 10, real 20.
    const std::pair<double, double> frames[] = {{10.5, 21}, {11, 22}, {11.5, 23}, {12, 24}};
    struct Case {
        const char* name;
        Routine (*make)(Trace&);
        int resumedInFrame;  // index into frames
    };
    const Case cases[] = {
        {"game 1s", [](Trace& t) { return WaitOnce(t, "w", WaitSeconds{1}); }, 1},
        {"real 1s", [](Trace& t) { return WaitOnce(t, "w", WaitRealSeconds{1}); }, 0},
        {"game 1.2s", [](Trace& t) { return WaitOnce(t, "w", WaitSeconds{1.2}); }, 2},
        {"real 2.5s", [](Trace& t) { return WaitOnce(t, "w", WaitRealSeconds{2.5}); }, 2},
        {"game 0s", [](Trace& t) { return WaitOnce(t, "w", WaitSeconds{0}); }, 0},
        {"game -3s", [](Trace& t) { return WaitOnce(t, "w", WaitSeconds{-3}); }, 0},
        {"game 5s, beyond these frames", [](Trace& t) { return WaitOnce(t, "w", WaitSeconds{5}); }, -1},
        {"real 0s", [](Trace& t) { return WaitOnce(t, "w", WaitRealSeconds{0}); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace t;  // outlives the runner: destroyed frames still write to it
        RoutineRunner localRunner;
        RoutineSet set(localRunner);
        localRunner.SetTimes(10, 20);
        RoutineHandle handle = set.Start(c.make(t));
        // Stays at -1 unless the frame pass is what ends the routine. A resume by the physics or
        // end pass leaves the loop early and so does not count as the expected frame.
        int resumedIn = -1;
        for (int i = 0; i < 4 && handle.IsRunning(); ++i) {
            localRunner.SetTimes(frames[i].first, frames[i].second);
            localRunner.ResumePhysicsStep();
            localRunner.ResumeEndOfFrame();
            if (!handle.IsRunning()) break;  // resumed by the wrong pass
            localRunner.ResumeFrame();
            if (!handle.IsRunning()) resumedIn = i;
        }
        EXPECT_EQ(resumedIn, c.resumedInFrame);
    }
}

// The engine's clocks add up frame times; thirty additions of 1/60 fall short of 0.5.
TEST_F(RoutineTest, HalfSecondAtSixtyFramesASecondTakesThirtyFramesOnASummedClock) {
    // Both waits begin before the first SetTimes, and the loop's clock starts from 0. A strict
    // comparison with 0.5 would fail at the thirtieth frame, because the sum is slightly too small
    // there, and take thirty-one; the expected 30 requires the runner to accept a time that is
    // short by a rounding error.
    RoutineHandle game = routines.Start(WaitOnce(trace, "game", WaitSeconds{0.5}));
    RoutineHandle real = routines.Start(WaitOnce(trace, "real", WaitRealSeconds{0.5}));
    double clock = 0;
    int frames = 0;
    // The limit of 40 only keeps a wait that does not end from hanging the test; the count is then
    // wrong and the check below fails.
    while (game.IsRunning() && frames < 40) {
        clock += 1.0 / 60;
        ++frames;
        runner.SetTimes(clock, clock);
        runner.ResumeFrame();
    }
    EXPECT_EQ(frames, 30);
    EXPECT_FALSE(real.IsRunning());
}

// Measured by the clock, a zero wait begun at 5 would be due at 5 and would still be pending at 1.
// Zero therefore has to mean the next frame pass, without regard to the time.
TEST_F(RoutineTest, ZeroWaitResumesAtTheNextFramePassWhateverTheClockDoes) {
    runner.SetTimes(5, 5);
    RoutineHandle game = routines.Start(WaitOnce(trace, "game", WaitSeconds{0}));
    RoutineHandle real = routines.Start(WaitOnce(trace, "real", WaitRealSeconds{0}));
    runner.SetTimes(1, 1);  // time went back (a reset clock)
    runner.ResumeFrame();
    EXPECT_FALSE(game.IsRunning());
    EXPECT_FALSE(real.IsRunning());
}

TEST_F(RoutineTest, ConditionsAreCheckedOncePerFramePassAndResumeOnTheirValue) {
    struct Case {
        const char* name;
        bool until;
        std::vector<bool> values;  // what the condition returns in each frame
        int resumedInFrame;
    };
    const Case cases[] = {
        {"WaitUntil", true, {false, false, true, true}, 2},
        {"WaitWhile", false, {true, true, true, false}, 3},
        {"WaitUntil true at once", true, {true}, 0},
        {"WaitWhile never false", false, {true, true, true}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace t;  // outlives the runner: destroyed frames still write to it
        RoutineRunner localRunner;
        RoutineSet set(localRunner);
        int frame = 0;
        int checks = 0;
        // Captures by reference, so the copies kept by the waits read the current frame and raise
        // the same counter. The loop below stops at the end of the values or at the resume, which
        // keeps the index within the list.
        auto condition = [&] {
            ++checks;
            return static_cast<bool>(c.values[frame]);
        };
        RoutineHandle handle = c.until ? set.Start(WaitOnce(t, "w", WaitUntil{condition}))
                                       : set.Start(WaitOnce(t, "w", WaitWhile{condition}));
        EXPECT_EQ(checks, 0);  // not checked when the routine begins to wait
        int resumedIn = -1;
        for (; frame < static_cast<int>(c.values.size()) && resumedIn < 0; ++frame) {
            localRunner.SetTimes(frame + 1, frame + 1);
            localRunner.ResumePhysicsStep();
            localRunner.ResumeEndOfFrame();
            // Before the frame pass of frame i there have been i checks, one for each earlier
            // frame, and i + 1 after it. For {true, true, true, false} under WaitWhile this makes
            // four checks and a resume in frame 3.
            EXPECT_EQ(checks, frame);  // other passes do not check it
            localRunner.ResumeFrame();
            EXPECT_EQ(checks, frame + 1);
            if (!handle.IsRunning()) resumedIn = frame;
        }
        EXPECT_EQ(resumedIn, c.resumedInFrame);
    }
}

// The exception comes from the runner's call of the condition and not from the coroutine body, but
// is handled as a failure of the routine: its frame is destroyed without a "bad resumed" entry,
// the error is logged, and the pass goes on to the next condition.
TEST_F(RoutineTest, ThrowingConditionFailsItsRoutineOnly) {
    RoutineHandle bad = routines.Start(
        WaitOnce(trace, "bad", WaitUntil{[]() -> bool { throw std::runtime_error("no condition"); }}));
    RoutineHandle good = routines.Start(WaitOnce(trace, "good", WaitUntil{[] { return true; }}));
    Frame();
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "Routine failed: no condition"));
    EXPECT_EQ(trace, (Trace{"bad start", "good start", "bad destroyed", "good resumed", "good destroyed"}));
}

TEST_F(RoutineTest, ConditionThatStopsItsOwnRoutineEndsIt) {
    RoutineHandle self;
    // Captured by reference because the handle is assigned only after Start returns. The condition
    // is first called in a frame pass, when the handle is already set. It then returns true for a
    // routine that it has just ended, and this must not lead to a resume.
    self = routines.Start(WaitOnce(trace, "self", WaitUntil{[&self] {
                                       self.Stop();
                                       return true;
                                   }}));
    RoutineHandle next = routines.Start(WaitOnce(trace, "next", WaitUntil{[] { return true; }}));
    Frame();
    EXPECT_EQ(trace, (Trace{"self start", "next start", "self destroyed", "next resumed", "next destroyed"}));
    EXPECT_EQ(runner.RunningCount(), 0u);
}

// --- Waiting for routines --------------------------------------------------------------------

Routine Child(Trace& trace, int frames) {
    Guard guard{trace, "child"};
    trace.push_back("child start");
    // Takes as many frames as it is given; with 0 it runs to its end without suspending at all.
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    trace.push_back("child end");
}

Routine Parent(Trace& trace, int childFrames) {
    trace.push_back("parent start");
    // Awaiting a Routine starts it at this point, in the set of the awaiting routine, and goes on
    // when it has ended.
    co_await Child(trace, childFrames);
    trace.push_back("parent after child");
    co_await NextFrame{};
    trace.push_back("parent end");
}

// Child waits for two frames, so the first Frame adds nothing to the trace. In the second the
// child ends, its locals are destroyed, and only then does the parent go on, all within one pass.
// The parent's own NextFrame begins in that frame and so needs a third.
TEST_F(RoutineTest, AwaitedChildRunsAtOnceAndItsEndResumesTheParentInTheSameCall) {
    RoutineHandle parent = routines.Start(Parent(trace, 2));
    EXPECT_EQ(trace, (Trace{"parent start", "child start"}));
    EXPECT_EQ(routines.RunningCount(), 2u);  // the child belongs to the parent's set
    Frame();
    EXPECT_EQ(trace.size(), 2u);
    Frame();
    EXPECT_EQ(trace,
              (Trace{"parent start", "child start", "child end", "child destroyed", "parent after child"}));
    EXPECT_EQ(routines.RunningCount(), 1u);
    Frame();
    EXPECT_EQ(trace.back(), "parent end");
    EXPECT_FALSE(parent.IsRunning());
}

// No Frame call here: the child ends in its first run, so the parent is already past its co_await
// when Start returns.
TEST_F(RoutineTest, ChildThatEndsAtOnceDoesNotSuspendTheParent) {
    routines.Start(Parent(trace, 0));
    EXPECT_EQ(trace,
              (Trace{"parent start", "child start", "child end", "child destroyed", "parent after child"}));
}

// An exception ends only the routine it was thrown in. It is logged there and not thrown again at
// the parent's co_await, so a parent cannot notice the failure by catching it.
TEST_F(RoutineTest, FailingChildIsLoggedAndItsParentGoesOn) {
    auto parent = [](Trace& t) -> Routine {
        co_await Throws(t, true);
        t.push_back("parent after child");
    };
    RoutineHandle handle = routines.Start(parent(trace));
    Frame();
    EXPECT_EQ(trace, (Trace{"thrower destroyed", "parent after child"}));
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "Routine failed: boom"));
    EXPECT_FALSE(handle.IsRunning());
}

// Waits through a handle, which gives no ownership: unlike an awaited Routine, the target is
// neither started nor stopped by the one that waits.
Routine WaitFor(Trace& trace, std::string name, RoutineHandle target) {
    co_await target;
    trace.push_back(name + " resumed");
}

// However the awaited routine ends, its waiters resume inside the call that ended it, in the
// order in which they began to wait.
TEST_F(RoutineTest, WaitersResumeWhenTheAwaitedRoutineEndsInAnyWay) {
    struct Case {
        const char* name;
        Routine (*make)(Trace&);
        void (*end)(RoutineRunner&, RoutineHandle&, RoutineSet&);
        const char* expectedError;
    };
    const Case cases[] = {
        {"finished", [](Trace& t) { return WaitOnce(t, "target", NextFrame{}); },
         [](RoutineRunner& r, RoutineHandle&, RoutineSet&) {
             r.SetTimes(1, 1);
             r.ResumeFrame();
         },
         nullptr},
        {"stopped", [](Trace& t) { return WaitOnce(t, "target", NextFrame{}); },
         [](RoutineRunner&, RoutineHandle& h, RoutineSet&) { h.Stop(); }, nullptr},
        {"stopped with its set", [](Trace& t) { return WaitOnce(t, "target", NextFrame{}); },
         [](RoutineRunner&, RoutineHandle&, RoutineSet& s) { s.StopAll(); }, nullptr},
        {"failed", [](Trace& t) { return Throws(t, true); },
         [](RoutineRunner& r, RoutineHandle&, RoutineSet&) {
             r.SetTimes(1, 1);
             r.ResumeFrame();
         },
         "Routine failed: boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->Clear();
        Trace t;  // outlives the runner: destroyed frames still write to it
        RoutineRunner localRunner;
        RoutineSet targets(localRunner);
        // Kept apart from the targets, so that stopping the whole target set ends the target only
        // and leaves the waiters to be resumed.
        RoutineSet waiters(localRunner);
        RoutineHandle target = targets.Start(c.make(t));
        waiters.Start(WaitFor(t, "first", target));
        waiters.Start(WaitFor(t, "second", target));
        t.clear();
        c.end(localRunner, target, targets);
        EXPECT_FALSE(target.IsRunning());
        ASSERT_GE(t.size(), 2u);
        // Only the last two entries are compared, because what comes before differs: a finished
        // target writes "target resumed" and "target destroyed", a stopped one only the latter.
        // That they come last shows that the target's locals go before a waiter runs.
        EXPECT_EQ((Trace{t[t.size() - 2], t.back()}), (Trace{"first resumed", "second resumed"}));
        EXPECT_EQ(waiters.RunningCount(), 0u);
        if (c.expectedError) {
            EXPECT_TRUE(sink->Contains(LogLevel::Error, c.expectedError));
        }
    }
}

// Nothing would come later to wake such a waiter, so the await must not suspend. Both routines end
// inside Start, without a single pass.
TEST_F(RoutineTest, WaitingForAnEmptyOrEndedHandleContinuesAtOnce) {
    RoutineHandle ended = routines.Start(WaitOnce(trace, "ended", NextFrame{}));
    ended.Stop();
    trace.clear();
    EXPECT_FALSE(routines.Start(WaitFor(trace, "on empty", RoutineHandle{})).IsRunning());
    EXPECT_FALSE(routines.Start(WaitFor(trace, "on ended", ended)).IsRunning());
    EXPECT_EQ(trace, (Trace{"on empty resumed", "on ended resumed"}));
}

TEST_F(RoutineTest, WaitingForAWaiterFailsInsteadOfHanging) {
    struct Shared {
        RoutineHandle self;
        RoutineHandle other;
    } shared;
    auto waitForSelf = [](Shared& s) -> Routine {
        // The wait lets Start return and the handle be assigned before the routine reads it back
        // through the shared struct.
        co_await NextFrame{};
        co_await s.self;
    };
    shared.self = routines.Start(waitForSelf(shared));
    Frame();
    EXPECT_FALSE(shared.self.IsRunning());
    EXPECT_TRUE(sink->Contains(LogLevel::Error,
                               "Routine failed: a routine cannot wait for a routine that waits for it"));

    // a waits for b, then b for a: b fails, which ends the wait of a.
    sink->Clear();
    auto waitForOther = [](Shared& s, Trace& t) -> Routine {
        co_await NextFrame{};
        co_await s.other;
        t.push_back("a resumed");
    };
    auto waitForFirst = [](Shared& s) -> Routine {
        co_await NextFrame{};
        co_await s.self;
    };
    shared.self = routines.Start(waitForOther(shared, trace));
    shared.other = routines.Start(waitForFirst(shared));
    // Both are resumed in this one pass, a first. It begins to wait for b; then b tries to wait
    // for a, which closes the circle and fails. The end of b resumes a inside the same call, so
    // one frame and one error leave nothing running.
    Frame();
    EXPECT_EQ(trace, (Trace{"a resumed"}));
    EXPECT_EQ(sink->Count(LogLevel::Error), 1u);
    EXPECT_EQ(runner.RunningCount(), 0u);
}

// --- Stopping --------------------------------------------------------------------------------

TEST_F(RoutineTest, StopDestroysTheFrameAtOnceAndTheRoutineNeverResumes) {
    // A handle refers to a routine without owning it, so the copy sees the stop as well. Stopping
    // again through it, or through an empty handle, does nothing.
    RoutineHandle handle = routines.Start(WaitOnce(trace, "a", NextFrame{}));
    RoutineHandle copy = handle;
    handle.Stop();
    EXPECT_EQ(trace, (Trace{"a start", "a destroyed"}));
    EXPECT_FALSE(copy.IsRunning());
    EXPECT_EQ(routines.RunningCount(), 0u);
    copy.Stop();  // already ended: no-op
    RoutineHandle{}.Stop();
    Frame();
    Frame();
    EXPECT_EQ(trace, (Trace{"a start", "a destroyed"}));
}

// Resumed first in a pass, stops the victim waiting further down the same pass, then starts a
// routine that waits the same way (and takes over the victim's pooled bookkeeping).
template <class Wait>
Routine StopThenStart(Trace& trace, Wait wait, RoutineHandle& victim, RoutineSet& set) {
    // Copied before the original is moved into the co_await, as the newcomer needs the same kind
    // of wait afterwards.
    Wait again = wait;
    co_await std::move(wait);
    trace.push_back("killer");
    victim.Stop();
    set.Start(WaitOnce(trace, "newcomer", std::move(again)));
}

TEST_F(RoutineTest, RoutineStoppedByAnotherDuringAPassIsNotResumed) {
    struct Case {
        const char* name;
        void (*pass)(RoutineRunner&);
        Routine (*killer)(Trace&, RoutineHandle&, RoutineSet&);
        Routine (*victim)(Trace&);
    };
    const Case cases[] = {
        {"NextFrame", [](RoutineRunner& r) { r.ResumeFrame(); },
         [](Trace& t, RoutineHandle& v, RoutineSet& s) { return StopThenStart(t, NextFrame{}, v, s); },
         [](Trace& t) { return WaitOnce(t, "victim", NextFrame{}); }},
        {"WaitSeconds", [](RoutineRunner& r) { r.ResumeFrame(); },
         [](Trace& t, RoutineHandle& v, RoutineSet& s) { return StopThenStart(t, WaitSeconds{0}, v, s); },
         [](Trace& t) { return WaitOnce(t, "victim", WaitSeconds{0}); }},
        {"WaitWhile", [](RoutineRunner& r) { r.ResumeFrame(); },
         [](Trace& t, RoutineHandle& v, RoutineSet& s) {
             return StopThenStart(t, WaitWhile{[] { return false; }}, v, s);
         },
         [](Trace& t) { return WaitOnce(t, "victim", WaitWhile{[] { return false; }}); }},
        {"NextPhysicsStep", [](RoutineRunner& r) { r.ResumePhysicsStep(); },
         [](Trace& t, RoutineHandle& v, RoutineSet& s) { return StopThenStart(t, NextPhysicsStep{}, v, s); },
         [](Trace& t) { return WaitOnce(t, "victim", NextPhysicsStep{}); }},
        {"EndOfFrame", [](RoutineRunner& r) { r.ResumeEndOfFrame(); },
         [](Trace& t, RoutineHandle& v, RoutineSet& s) { return StopThenStart(t, EndOfFrame{}, v, s); },
         [](Trace& t) { return WaitOnce(t, "victim", EndOfFrame{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace t;  // outlives the runner: destroyed frames still write to it
        RoutineRunner localRunner;
        RoutineSet set(localRunner);
        RoutineHandle victim;
        // The killer is started first and therefore stands before the victim in the pass. It holds
        // the victim handle by reference, which is still empty here and is filled by the next line
        // before any pass runs.
        set.Start(c.killer(t, victim, set));
        victim = set.Start(c.victim(t));
        t.clear();
        localRunner.SetTimes(1, 1);
        c.pass(localRunner);
        // No "victim resumed", although the victim was due in this pass, and no "newcomer
        // resumed", although the newcomer may now stand where the victim's bookkeeping was.
        EXPECT_EQ(t, (Trace{"killer", "victim destroyed", "newcomer start"}));
        EXPECT_FALSE(victim.IsRunning());
        EXPECT_EQ(set.RunningCount(), 1u);  // the newcomer, waiting for the next pass
    }
}

// An awaited Routine belongs to its parent and goes with it, while a handle only points at a
// routine that someone else started. The independent routine therefore still runs after a routine
// that was waiting for it has been stopped.
TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaitsButNotARoutineItWaitsForByHandle) {
    RoutineSet others(runner);
    RoutineHandle independent = others.Start(WaitOnce(trace, "independent", NextFrame{}));
    auto parent = [](Trace& t, RoutineHandle other) -> Routine {
        co_await Child(t, 5);
        co_await other;
    };
    RoutineHandle first = routines.Start(parent(trace, independent));
    trace.clear();
    first.Stop();
    EXPECT_EQ(trace, (Trace{"child destroyed"}));
    EXPECT_EQ(routines.RunningCount(), 0u);

    auto waitsByHandle = [](RoutineHandle other) -> Routine { co_await other; };
    RoutineHandle second = routines.Start(waitsByHandle(independent));
    second.Stop();
    EXPECT_TRUE(independent.IsRunning());
}

TEST_F(RoutineTest, StopAllStopsEveryRoutineOfTheSetOnly) {
    RoutineSet others(runner);
    others.Start(WaitOnce(trace, "other", NextFrame{}));
    routines.Start(WaitOnce(trace, "a", WaitSeconds{10}));
    routines.Start(Parent(trace, 5));
    routines.Start(WaitOnce(trace, "b", WaitUntil{[] { return false; }}));
    // Four and not three: a, the parent, the child that the parent awaits, and b. The parent has
    // no guard, so it leaves no entry of its own in the trace when it is stopped.
    EXPECT_EQ(routines.RunningCount(), 4u);
    trace.clear();
    routines.StopAll();
    EXPECT_EQ(routines.RunningCount(), 0u);
    EXPECT_EQ(others.RunningCount(), 1u);
    EXPECT_EQ(trace, (Trace{"a destroyed", "child destroyed", "b destroyed"}));
    Frame();
    EXPECT_EQ(trace.back(), "other destroyed");  // the other set still runs
    // The set stays usable.
    EXPECT_TRUE(routines.Start(WaitOnce(trace, "again", NextFrame{})).IsRunning());
}

// The handle is declared outside the block to outlive the scheduler, and must then read as not
// running.
TEST_F(RoutineTest, DestroyingASetStopsItsRoutines) {
    RoutineHandle handle;
    {
        RoutineScheduler scheduler(runner);
        handle = scheduler.Start(Parent(trace, 5));
        trace.clear();
    }
    EXPECT_EQ(trace, (Trace{"child destroyed"}));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(runner.RunningCount(), 0u);
}

// A routine that stops itself, its set, or destroys its set: it reads as not running at once, runs
// on until its next co_await, and ends there; the other routines of the set go at the call.
TEST_F(RoutineTest, StoppingFromInsideARoutineEndsItAtItsNextWait) {
    enum Action { StopOwnHandle, StopAllOwnSet, DestroyOwnSet };
    struct Shared {
        Trace trace;  // first: outlives the set
        std::unique_ptr<RoutineSet> set;
        RoutineHandle self;
        bool runningAfterStop = true;
    };
    auto body = [](Shared& s, Action action) -> Routine {
        Guard guard{s.trace, "self"};
        // The first wait lets the test assign the handle and start the sibling before the action
        // is carried out from within a frame pass.
        co_await NextFrame{};
        switch (action) {
            case StopOwnHandle:
                s.self.Stop();
                break;
            case StopAllOwnSet:
                s.set->StopAll();
                break;
            case DestroyOwnSet:
                // Destroys the set while one of its routines is on the call stack. The frame in
                // use has to outlast this call, because the lines below still read its parameters
                // and the guard is still to be destroyed.
                s.set.reset();
                break;
        }
        s.runningAfterStop = s.self.IsRunning();
        s.trace.push_back("after stop");
        co_await Child(s.trace, 1);  // ends here, without starting the child
        s.trace.push_back("never");
    };
    struct Case {
        const char* name;
        Action action;
        Trace expected;
    };
    const Case cases[] = {
        {"own handle", StopOwnHandle, {"after stop", "self destroyed"}},
        {"StopAll", StopAllOwnSet, {"sibling destroyed", "after stop", "self destroyed"}},
        {"destroy set", DestroyOwnSet, {"sibling destroyed", "after stop", "self destroyed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineRunner localRunner;
        // Declared after the runner, so the set inside it goes first. In the own-handle case that
        // is what stops the sibling, which is still waiting for its 100 seconds.
        Shared s;
        s.set = std::make_unique<RoutineSet>(localRunner);
        s.self = s.set->Start(body(s, c.action));
        s.set->Start(WaitOnce(s.trace, "sibling", WaitSeconds{100}));
        s.trace.clear();
        localRunner.SetTimes(1, 1);
        localRunner.ResumeFrame();
        EXPECT_FALSE(s.runningAfterStop);
        EXPECT_EQ(s.trace, c.expected);
        EXPECT_FALSE(s.self.IsRunning());
        size_t expectedRunning = c.action == StopOwnHandle ? 1u : 0u;  // the sibling
        EXPECT_EQ(localRunner.RunningCount(), expectedRunning);
        localRunner.SetTimes(2, 2);
        // A second frame shows that the ended routine has left no wait behind: the trace does not
        // change.
        localRunner.ResumeFrame();
        EXPECT_EQ(s.trace, c.expected);
    }
}

// The child, in its first run inside the parent's co_await, stops the whole set: the parent
// (still inside its co_await) must end without being resumed, the child at its first wait.
Routine StopsItsSet(Trace& t, RoutineSet& s) {
    // Both routines are on the call stack when the set is stopped, the parent below the child. The
    // child ends at its own co_await and writes "child destroyed" first; the parent's frame can go
    // only once the child's first run has returned into the parent's co_await.
    Guard guard{t, "child"};
    s.StopAll();
    t.push_back("child stopped all");
    co_await NextFrame{};
    t.push_back("child never");
}

TEST_F(RoutineTest, ChildStoppingItsSetWhileBeingStartedEndsBoth) {
    auto parent = [](Trace& t, RoutineSet& s) -> Routine {
        Guard guard{t, "parent"};
        co_await StopsItsSet(t, s);
        t.push_back("parent never");
    };
    RoutineHandle handle = routines.Start(parent(trace, routines));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(trace, (Trace{"child stopped all", "child destroyed", "parent destroyed"}));
    EXPECT_EQ(runner.RunningCount(), 0u);
}

// --- Failures --------------------------------------------------------------------------------

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsThatRoutineOnly) {
    // Before the first wait: inside Start.
    EXPECT_FALSE(routines.Start(Throws(trace, false)).IsRunning());
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "Routine failed: boom"));
    EXPECT_EQ(trace, (Trace{"thrower destroyed"}));

    // After a wait: in a pass, which goes on with the routines after it.
    sink->Clear();
    trace.clear();
    RoutineHandle thrower = routines.Start(Throws(trace, true));
    // Started after the thrower and so resumed after it in the same pass, which shows that the
    // exception did not cut the pass short.
    RoutineHandle after = routines.Start(WaitOnce(trace, "after", NextFrame{}));
    Frame();
    EXPECT_EQ(trace, (Trace{"after start", "thrower destroyed", "after resumed", "after destroyed"}));
    EXPECT_EQ(sink->Messages(LogLevel::Error), (std::vector<std::string>{"Routine failed: boom"}));
    EXPECT_FALSE(thrower.IsRunning());

    // Not a std::exception.
    auto throwsInt = []() -> Routine {
        throw 42;
        // Not reached, but needed to make the lambda a coroutine, so that the throw happens inside
        // Start and not when the lambda is called.
        co_return;
    };
    routines.Start(throwsInt());
    EXPECT_TRUE(sink->Contains(LogLevel::Error, "Routine failed: unknown exception"));
    EXPECT_EQ(runner.RunningCount(), 0u);
}

// --- Handles and pooled bookkeeping ----------------------------------------------------------

TEST_F(RoutineTest, OldHandleNeverMatchesARoutineThatReusesItsBookkeeping) {
    RoutineHandle old = routines.Start(WaitOnce(trace, "old", NextFrame{}));
    old.Stop();
    RoutineHandle reused = routines.Start(WaitOnce(trace, "new", NextFrame{}));
    EXPECT_FALSE(old.IsRunning());
    EXPECT_TRUE(reused.IsRunning());
    EXPECT_FALSE(old == reused);
    old.Stop();
    EXPECT_TRUE(reused.IsRunning());

    // Trim releases the free bookkeeping; handles from before still read right afterwards.
    reused.Stop();
    // Releases bookkeeping that handles may still refer to. The reads below check that such a
    // handle gives "not running", both right after the release and once a new routine has been
    // started.
    runner.Trim();
    EXPECT_FALSE(reused.IsRunning());
    RoutineHandle afterTrim = routines.Start(WaitOnce(trace, "after trim", NextFrame{}));
    EXPECT_TRUE(afterTrim.IsRunning());
    EXPECT_FALSE(reused.IsRunning());
    EXPECT_FALSE(old.IsRunning());
    Frame();
    EXPECT_FALSE(afterTrim.IsRunning());
    EXPECT_EQ(trace.back(), "after trim destroyed");
}

// The forty routines stopped while waiting give Trim something to release while one live routine
// is still waiting. That one must keep its place and be resumed once in each of the two frames.
TEST_F(RoutineTest, TrimKeepsWaitingRoutinesWaiting) {
    int count = 0;
    routines.Start(CountLoop(count, NextFrame{}));
    for (int i = 0; i < 40; ++i) routines.Start(WaitOnce(trace, "stopped", NextFrame{})).Stop();
    runner.Trim();
    Frame();
    Frame();
    EXPECT_EQ(count, 2);
}

TEST_F(RoutineTest, RoomMadeAgainAfterTrimServesNewRoutinesAndLeavesOldOnesAlone) {
    // Past the room a new runner makes, so that Trim leaves holes and Reserve refills them.
    const size_t many = RoutineRunner::kReservedRoutines + 8;
    int count = 0;
    routines.Start(CountLoop(count, NextFrame{}));
    std::vector<RoutineHandle> stopped;
    // All are kept running until the loop has ended, so each needs bookkeeping of its own and the
    // runner has to grow past its reserve. Stopping them one by one would use the same piece
    // again.
    for (size_t i = 0; i < many; ++i) stopped.push_back(routines.Start(WaitOnce(trace, "stopped", NextFrame{})));
    for (RoutineHandle& handle : stopped) handle.Stop();
    runner.Trim();
    runner.Reserve(RoutineRunner::kReservedRoutines);
    runner.Reserve(RoutineRunner::kReservedRoutines);  // nothing more to do
    std::vector<RoutineHandle> fresh;
    for (size_t i = 0; i < many; ++i) fresh.push_back(routines.Start(WaitOnce(trace, "fresh", NextFrame{})));
    for (size_t i = 0; i < many; ++i) {
        EXPECT_FALSE(stopped[i].IsRunning()) << i;
        EXPECT_TRUE(fresh[i].IsRunning()) << i;
        // Compares each pair, since refilled room that was handed out twice would give two
        // routines the same handle.
        for (size_t j = 0; j < i; ++j) ASSERT_FALSE(fresh[i] == fresh[j]) << i << " " << j;
    }
    EXPECT_EQ(runner.RunningCount(), many + 1);
    Frame();
    // The loop routine was started before the trimming and is resumed once, by the only frame of
    // this test. The fresh ones end in that same pass, which leaves just the loop running.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(runner.RunningCount(), 1u);
}

// Churn inside a pass (many routines ending while waiting, Trim) must not move the entries the
// pass has still to visit.
TEST_F(RoutineTest, BookkeepingChurnDuringAPassLeavesThatPassIntact) {
    auto churn = [](Trace& t, RoutineSet& s, RoutineRunner& r) -> Routine {
        for (;;) {
            co_await NextFrame{};
            t.push_back("churn");
            for (int i = 0; i < 40; ++i) s.Start(WaitOnce(t, "brief", NextFrame{})).Stop();
            r.Trim();
        }
    };
    auto looper = [](Trace& t, std::string name) -> Routine {
        for (;;) {
            co_await NextFrame{};
            t.push_back(name);
        }
    };
    // Started first, so that b and c are still to be visited when it starts and stops its forty
    // routines and trims. The twenty stale waits are begun and stopped between it and b, which
    // puts ended routines in the middle of the waiting order as well.
    routines.Start(churn(trace, routines, runner));
    for (int i = 0; i < 20; ++i) routines.Start(WaitOnce(trace, "stale", NextFrame{})).Stop();
    routines.Start(looper(trace, "b"));
    routines.Start(looper(trace, "c"));
    for (int frame = 0; frame < 3; ++frame) {
        trace.clear();
        Frame();
        // Each brief routine writes a start and a destroyed entry; they are taken out by their
        // prefix to leave only the order of the three loops.
        trace.erase(std::remove_if(trace.begin(), trace.end(),
                                   [](const std::string& e) { return e.rfind("brief", 0) == 0; }),
                    trace.end());
        EXPECT_EQ(trace, (Trace{"churn", "b", "c"}));
    }
}

Routine StartsOnDestruction(Trace& trace, RoutineSet& set) {
    struct StartOnExit {
        Trace& trace;
        RoutineSet& set;
        // Runs when the coroutine frame is destroyed, which in the test below happens while the
        // runner itself is going down. Start then has to refuse, as a routine accepted at this
        // point would have no runner left to resume it. The refused one has not run, so it leaves
        // no "late start".
        ~StartOnExit() {
            bool started = set.Start(WaitOnce(trace, "late", NextFrame{})).IsRunning();
            trace.push_back(started ? "late started" : "late refused");
        }
    } onExit{trace, set};
    co_await NextFrame{};
}

TEST_F(RoutineTest, RunnerDestroysRemainingFramesWithoutResumingAnyone) {
    Trace t;
    // Held by pointer so that the runner can be destroyed while the set and the handle still
    // exist.
    auto localRunner = std::make_unique<RoutineRunner>();
    auto set = std::make_unique<RoutineSet>(*localRunner);  // outlives its runner
    set->Start(Parent(t, 5));
    RoutineHandle timed = set->Start(WaitOnce(t, "timed", WaitRealSeconds{5}));
    set->Start(WaitFor(t, "waiter", timed));
    set->Start(StartsOnDestruction(t, *set));
    t.clear();

    localRunner.reset();
    // Sorted because the order in which the runner destroys its frames is not part of what is
    // checked. The list would also show a "waiter resumed" or "parent after child" if the end of
    // an awaited routine still woke its waiter.
    std::sort(t.begin(), t.end());
    EXPECT_EQ(t, (Trace{"child destroyed", "late refused", "timed destroyed"}));
    EXPECT_FALSE(timed.IsRunning());
    // From here on the set and the handle have no runner. Stop and StopAll do nothing, the count
    // is 0, and Start returns a handle that is not running.
    timed.Stop();
    EXPECT_EQ(set->RunningCount(), 0u);
    EXPECT_FALSE(set->Start(WaitOnce(t, "after", NextFrame{})).IsRunning());
    set->StopAll();
    set.reset();
}

// --- Allocation ------------------------------------------------------------------------------

std::atomic<bool> countingAllocations{false};
// Atomic because the hook is called for allocations on any thread. Relaxed order is enough, as the
// number guards no other data.
std::atomic<size_t> allocationCount{0};

// Called from within the allocator, so it must not allocate itself. Allocations outside the
// measured stretch are passed over by the flag.
void CountAllocation(const volatile void*, size_t) {
    if (countingAllocations.load(std::memory_order_relaxed))
        allocationCount.fetch_add(1, std::memory_order_relaxed);
}
void IgnoreFree(const volatile void*) {}

TEST_F(RoutineTest, SteadyStateResumesWithoutAllocating) {
    // The hook function is declared weak, so its address is null when no sanitizer runtime
    // provides it, and the test is skipped.
    if (!__sanitizer_install_malloc_and_free_hooks)
        GTEST_SKIP() << "needs AddressSanitizer's allocation hooks";
    // Static, so the hooks are installed once per process even if the test is repeated; a second
    // pair would count each allocation twice.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
    ASSERT_TRUE(installed);

    int counts[6] = {};
    bool paused = false;
    RoutineHandle first = routines.Start(CountLoop(counts[0], NextFrame{}));
    // 0.01 seconds is less than the 1/60 between frames, so the timed waits are due in every frame
    // and their counts keep step with the others.
    routines.Start(CountLoop(counts[1], WaitSeconds{0.01}));
    routines.Start(CountLoop(counts[2], WaitRealSeconds{0.01}));
    routines.Start(CountLoop(counts[3], NextPhysicsStep{}));
    routines.Start(CountLoop(counts[4], EndOfFrame{}));
    routines.Start(CountLoop(counts[5], WaitWhile{[&paused] { return paused; }}));
    for (int i = 0; i < 10; ++i) Frame();  // lets the lists reach their working size

    allocationCount = 0;
    countingAllocations = true;
    for (int i = 0; i < 100; ++i) {
        Frame();
        // Copying and asking a handle is inside the measured stretch too, so neither may allocate.
        RoutineHandle copy = first;
        if (!copy.IsRunning()) break;
    }
    // Switched off before the checks, because the test framework may allocate for its own
    // messages.
    countingAllocations = false;

    EXPECT_EQ(allocationCount.load(), 0u);
    // Ten frames of warming up and a hundred measured ones, with one resume each, for all six
    // kinds of wait. Without this check, a routine that had stopped running would pass as one that
    // does not allocate.
    for (int count : counts) EXPECT_EQ(count, 110);
}

}  // namespace
}  // namespace engine
