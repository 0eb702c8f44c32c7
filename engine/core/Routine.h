#pragma once
// Suspendable routines on C++20 coroutines.
//
//     Routine CountDown(int& secondsLeft) {
//         while (secondsLeft > 0) {
//             co_await WaitSeconds{1};
//             --secondsLeft;
//         }
//     }
//     RoutineHandle countDown = routines.Start(CountDown(secondsLeft));  // routines: a RoutineSet
//
// How routines run:
// - A routine is created suspended; RoutineSet::Start runs its body at once, inside the call, up to
//   its first co_await. A routine that never waits finishes inside Start (which then returns an
//   empty handle).
// - Each Resume* call of the runner is one pass over one kind of wait. A pass resumes only the
//   routines that were already waiting for that kind when the pass began; a routine that waits for
//   the same kind again during the pass (or is started during it) is resumed by the next pass. So
//   `while (true) co_await NextFrame{};` runs once per frame. Within a pass routines resume in the
//   order in which they began to wait.
// - NextFrame: resumed by the ResumeFrame of a later frame than the one in which the routine began
//   to wait (SetTimes marks the start of a frame), so a routine that begins to wait before the frame
//   pass (started by an update callback, or resumed by a physics step) does not run again in that
//   same frame. EndOfFrame: by the next ResumeEndOfFrame. NextPhysicsStep: by the next
//   ResumePhysicsStep.
// - WaitSeconds / WaitRealSeconds: the deadline is taken at suspension from the times last given to
//   SetTimes (game time or real time); resumed by the first ResumeFrame at which that time has
//   reached the deadline (within a microsecond, so that clocks summed from frame times do not lose
//   a frame to rounding). A wait of 0 or less resumes at the next ResumeFrame.
// - WaitUntil / WaitWhile: the condition is first checked by the next ResumeFrame, then once per
//   ResumeFrame; the routine resumes when it is true (Until) or false (While). A condition that
//   throws fails its routine like an exception in the body.
// - ResumeFrame runs, in this order: next-frame waits, game-time waits, real-time waits, conditions.
//   A routine resumed by one of them that then waits for another kind is not resumed again by the
//   same ResumeFrame.
// - co_await a RoutineHandle waits for that routine to end; an empty or ended handle continues at
//   once without suspending. co_await a Routine starts it as a child on the same RoutineSet (running
//   it at once up to its first wait) and waits for it to end; a child that ends at once continues
//   the parent without suspending. Stopping the parent stops that child too (it is part of the
//   parent's work); a routine waited for through a handle is left running. Waiting for a routine
//   that waits for the waiter (directly or down a chain) throws std::logic_error in the waiter.
// - A waiting routine resumes as soon as the routine it waits for ends for any reason (finished,
//   stopped, failed), inside the call that ended it.
// - An exception escaping a routine is logged as "Routine failed: <what>" and ends that routine
//   only; the pass goes on with the others, and routines waiting for it resume.
// - Stop (handle) and StopAll (set) destroy the coroutine frame at once, so its locals are destroyed
//   inside the call, and the routine is never resumed again. A routine that is executing when it is
//   stopped (it stopped itself, its own set or destroyed its set; or it is a parent whose child,
//   while being started, stopped it) cannot lose its frame mid-run: it reads as not running at once
//   and keeps executing until its next co_await, where it ends instead of waiting (or until it
//   returns). A co_await of a child at that point does not start the child.
// - Handles are weak: IsRunning() is false once the routine ended in any way or its runner is gone,
//   and stays false after the runner reuses the routine's bookkeeping for another routine.
// - Steady state does not allocate: waits, passes and handles reuse pooled bookkeeping, and
//   coroutine frames and sets come from pooled memory (RoutineFrames.h). A new runner makes room
//   for RoutineRunner::kReservedRoutines routines at once, so the first burst of a level (every
//   item taken starts a few) finds it ready. Trim() gives pooled memory back.
// - Everything here is single-threaded: one thread owns the runner, its sets and all handles.
// - A routine can only co_await the waits above; anything else does not compile.
#include "engine/core/Coroutine.h"
#include "engine/core/RoutineFrames.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Routine;
class RoutineHandle;
class RoutineRunner;
class RoutineSet;

// The waits a routine can co_await, by value.
struct NextFrame {};
struct EndOfFrame {};
struct NextPhysicsStep {};
struct WaitSeconds {
    double seconds;
};
struct WaitRealSeconds {
    double seconds;
};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

namespace detail {
struct RoutineNode;
struct RunnerLink;
struct RoutineAccess;

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    EndOfFrame,
    PhysicsStep,
    GameTime,
    RealTime,
    Condition,
    Routine,
};
}  // namespace detail

// A weak handle to a started routine; cheap to copy. Default-constructed it names no routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(const RoutineHandle& other);
    RoutineHandle(RoutineHandle&& other) noexcept;
    RoutineHandle& operator=(const RoutineHandle& other);
    RoutineHandle& operator=(RoutineHandle&& other) noexcept;
    ~RoutineHandle();

    // False once the routine finished, was stopped or failed, or its runner is gone.
    bool IsRunning() const;
    // Ends the routine now: its frame (and every local in it) is destroyed inside this call and
    // routines waiting for it resume. No-op when it is not running.
    void Stop();
    explicit operator bool() const { return IsRunning(); }

    // Equal when both name the same start of a routine, or both are empty.
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return a.link_ == b.link_ && a.slot_ == b.slot_ && a.serial_ == b.serial_;
    }

private:
    friend struct detail::RoutineAccess;
    RoutineHandle(detail::RunnerLink* link, std::uint32_t slot, std::uint64_t serial);

    detail::RunnerLink* link_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

// The coroutine return type. Move-only; owns the coroutine frame until it is started.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False for a default-constructed or moved-from routine, and once it has been started.
    bool IsValid() const { return static_cast<bool>(frame_); }

private:
    friend struct detail::RoutineAccess;
    explicit Routine(Handle frame) : frame_(frame) {}
    void Reset() {
        if (frame_) frame_.destroy();
        frame_ = {};
    }

    Handle frame_;

    // What each co_await inside a routine turns into.
    struct KindAwaiter {
        detail::WaitKind kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle self);
        void await_resume() const noexcept {}
    };
    struct ConditionAwaiter {
        std::function<bool()> condition;  // the runner checks it here, in the routine's frame
        bool resumeWhen;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle self);
        void await_resume() const noexcept {}
    };
    struct HandleAwaiter {
        RoutineHandle target;
        bool cycle = false;
        bool await_ready() const noexcept { return !target.IsRunning(); }
        bool await_suspend(Handle self);
        void await_resume() const;
    };
    struct ChildAwaiter {
        Handle child;  // the child's frame, owned here until it is started
        RoutineHandle started;
        bool cycle = false;
        explicit ChildAwaiter(Routine&& routine) : child(std::exchange(routine.frame_, {})) {}
        ChildAwaiter(ChildAwaiter&& other) noexcept
            : child(std::exchange(other.child, {})), started(std::move(other.started)), cycle(other.cycle) {}
        ChildAwaiter& operator=(ChildAwaiter&&) = delete;
        ~ChildAwaiter() {
            if (child) child.destroy();
            started.Stop();  // the parent is going away while it waits: its child goes with it
        }
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle self);
        void await_resume() const;
    };

public:
    struct promise_type {
        detail::RoutineNode* node = nullptr;  // set when the routine is started

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FreeRoutineFrame(frame, size);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;

        KindAwaiter await_transform(NextFrame) const noexcept { return {detail::WaitKind::NextFrame, 0}; }
        KindAwaiter await_transform(EndOfFrame) const noexcept { return {detail::WaitKind::EndOfFrame, 0}; }
        KindAwaiter await_transform(NextPhysicsStep) const noexcept {
            return {detail::WaitKind::PhysicsStep, 0};
        }
        KindAwaiter await_transform(WaitSeconds wait) const noexcept {
            return {detail::WaitKind::GameTime, wait.seconds};
        }
        KindAwaiter await_transform(WaitRealSeconds wait) const noexcept {
            return {detail::WaitKind::RealTime, wait.seconds};
        }
        ConditionAwaiter await_transform(WaitUntil wait) const noexcept {
            return {std::move(wait.condition), true};
        }
        ConditionAwaiter await_transform(WaitWhile wait) const noexcept {
            return {std::move(wait.condition), false};
        }
        HandleAwaiter await_transform(RoutineHandle target) const noexcept { return {std::move(target)}; }
        ChildAwaiter await_transform(Routine&& child) const noexcept {
            return ChildAwaiter(std::move(child));
        }
    };
};

// Owns routines: embedded in a component, or used on its own as a scheduler. Destroying the set
// stops every routine it still owns. Neither copyable nor movable (its routines point back at it).
class RoutineSet {
public:
    explicit RoutineSet(RoutineRunner& runner);
    ~RoutineSet();
    RoutineSet(const RoutineSet&) = delete;
    RoutineSet& operator=(const RoutineSet&) = delete;
    // A component makes its set when it starts its first routine, often in the middle of a level:
    // sets share the frames' pooled memory.
    static void* operator new(std::size_t size);
    static void operator delete(void* set, std::size_t size) noexcept;

    // Runs the routine at once up to its first wait. Returns an empty handle when it already ended
    // (finished, failed, or stopped itself), when the routine is empty, or when the runner is gone.
    RoutineHandle Start(Routine routine);
    // Stops every routine this set owns when the call begins (children included). Routines of other
    // sets waiting for one of them resume; routines started meanwhile are kept.
    void StopAll();
    size_t RunningCount() const;

private:
    friend struct detail::RoutineAccess;

    detail::RunnerLink* link_;
    detail::RoutineNode* first_ = nullptr;  // every routine of the set not yet ended, in start order
    detail::RoutineNode* last_ = nullptr;
    size_t runningCount_ = 0;
    bool closing_ = false;  // being destroyed: Start refuses
};

// The free-standing scheduler the game names: a set that is stopped as a whole.
using RoutineScheduler = RoutineSet;

// One per engine: keeps every routine's bookkeeping and the wait lists, and resumes routines in
// the passes the engine's frame calls. Destroying it destroys every remaining routine frame (without
// resuming anyone); never destroy it from inside a routine.
class RoutineRunner {
public:
    // Routines running at once that the runner has room for from the start (bookkeeping, wait
    // lists, and pooled frames of the common sizes); more grow the pools as needed.
    static constexpr std::size_t kReservedRoutines = 256;

    RoutineRunner();
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Called at the start of each frame: the times timed waits measure against. Each call also
    // starts a new frame for NextFrame waits.
    void SetTimes(double gameTime, double realTime);
    // After each physics step: routines waiting for NextPhysicsStep.
    void ResumePhysicsStep();
    // Frame-update phase: next-frame waits, then game-time waits, then real-time waits, then
    // conditions.
    void ResumeFrame();
    // End of the frame: routines waiting for EndOfFrame.
    void ResumeEndOfFrame();

    size_t RunningCount() const { return runningCount_; }
    // Gives back the memory pooled for reuse (free bookkeeping nodes, spare list capacity). Does
    // nothing while a pass is running.
    void Trim();
    // Makes room for `routines` routines running at once: free bookkeeping nodes, wait-list
    // capacity, and free pooled frames of each size up to kReservedFrameBytes.
    void Reserve(std::size_t routines);

private:
    friend struct detail::RoutineAccess;
    friend class RoutineSet;

    struct Entry {
        detail::RoutineNode* node;
        std::uint64_t serial;  // the node's serial when it began to wait; a mismatch marks a stale entry
    };
    struct WaitList {
        std::vector<Entry> entries;
        size_t stale = 0;     // entries left behind by routines that ended while waiting
        bool inPass = false;  // a pass is walking the entries: they must not be moved
    };

    detail::RunnerLink* link_;
    std::vector<detail::RoutineNode*> slots_;  // owns the nodes; a slot is null after Trim released it
    std::vector<std::uint32_t> freeSlots_;     // slots holding an unused node
    std::vector<std::uint32_t> emptySlots_;    // null slots
    WaitList nextFrameWaits_, endOfFrameWaits_, physicsStepWaits_;
    WaitList gameTimeWaits_, realTimeWaits_, conditionWaits_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t frame_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    size_t runningCount_ = 0;
    bool frameInPass_ = false;
    bool shuttingDown_ = false;
};

}  // namespace engine
