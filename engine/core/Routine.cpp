// The routine runner and everything that touches its routines' bookkeeping (handles, sets,
// awaiters). One file on purpose, though it runs past 600 lines: the pooled nodes, wait lists and
// `RoutineAccess` below are private to it, and splitting would make them a header every caller
// could reach.
#include "engine/core/Routine.h"

#include <exception>
#include <limits>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {

// Shared by a runner, its sets and every handle, so that they can tell once the runner is gone.
// Counted by hand: routines are single-threaded and handles are copied often.
struct RunnerLink {
    RoutineRunner* runner;
    size_t refs;
};

// The runner's bookkeeping for one started routine. Pooled: when the routine ends the node goes
// back to the runner's free list and its serial is cleared, so stale handles and stale wait-list
// entries no longer match it.
struct RoutineNode {
    Routine::Handle frame;
    RoutineRunner* runner = nullptr;
    std::uint64_t serial = 0;  // 0 while the node is free
    std::uint32_t slot = 0;

    // The owning set's list, in start order.
    RoutineSet* owner = nullptr;
    RoutineNode* prevInSet = nullptr;
    RoutineNode* nextInSet = nullptr;

    // What the routine waits for while suspended.
    WaitKind wait = WaitKind::None;
    std::uint64_t waitFrame = 0;                       // NextFrame: the frame it began to wait in
    double deadline = 0;                               // GameTime / RealTime
    const std::function<bool()>* condition = nullptr;  // Condition: lives in the awaiter, in the frame
    bool resumeWhen = true;                            // Condition: resume when it returns this
    RoutineNode* awaited = nullptr;                    // Routine: the one it waits for...
    RoutineNode* prevWaiter = nullptr;                 // ...and its place among that one's waiters
    RoutineNode* nextWaiter = nullptr;

    // The routines waiting for this one to end, in the order they began to wait.
    RoutineNode* firstWaiter = nullptr;
    RoutineNode* lastWaiter = nullptr;

    bool executing = false;  // its body is on the call stack: the frame cannot be destroyed now
    bool ended = false;      // no longer counts as running; the node is released as soon as possible
};

namespace {
void Retain(RunnerLink* link) {
    if (link) ++link->refs;
}
void Release(RunnerLink* link) {
    if (link && --link->refs == 0) delete link;
}

enum class Check { Wait, Resume, Fail };

// Clocks built by summing frame times fall just short of exact values (thirty sums of 1/60 give
// 0.49999999999999994), which would push a half-second wait to the 31st frame. A deadline missed by
// less than this counts as reached; it is far below any frame time.
constexpr double kDeadlineTolerance = 1e-6;

void LogFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(Format("Routine failed: {0}", e.what()));
    } catch (...) {
        Log::Error("Routine failed: unknown exception");
    }
}
}  // namespace

struct RoutineAccess {
    using Entry = RoutineRunner::Entry;
    using WaitList = RoutineRunner::WaitList;

    // --- Nodes -------------------------------------------------------------------------------

    static RoutineNode* Find(const RunnerLink* link, std::uint32_t slot, std::uint64_t serial) {
        if (!link || !link->runner || serial == 0) return nullptr;
        const RoutineRunner& runner = *link->runner;
        if (slot >= runner.slots_.size()) return nullptr;
        RoutineNode* node = runner.slots_[slot];
        if (!node || node->serial != serial || node->ended) return nullptr;
        return node;
    }

    static RoutineNode* Acquire(RoutineRunner& runner) {
        if (!runner.freeSlots_.empty()) {
            std::uint32_t slot = runner.freeSlots_.back();
            runner.freeSlots_.pop_back();
            return runner.slots_[slot];
        }
        auto* node = new RoutineNode;
        node->runner = &runner;
        if (!runner.emptySlots_.empty()) {
            node->slot = runner.emptySlots_.back();
            runner.emptySlots_.pop_back();
            runner.slots_[node->slot] = node;
        } else {
            node->slot = static_cast<std::uint32_t>(runner.slots_.size());
            runner.slots_.push_back(node);
        }
        return node;
    }

    static void ReleaseNode(RoutineNode* node) {
        RoutineRunner& runner = *node->runner;
        std::uint32_t slot = node->slot;
        *node = RoutineNode{};
        node->runner = &runner;
        node->slot = slot;
        runner.freeSlots_.push_back(slot);
    }

    static WaitList* ListFor(RoutineRunner& runner, WaitKind kind) {
        switch (kind) {
            case WaitKind::NextFrame:
                return &runner.nextFrameWaits_;
            case WaitKind::EndOfFrame:
                return &runner.endOfFrameWaits_;
            case WaitKind::PhysicsStep:
                return &runner.physicsStepWaits_;
            case WaitKind::GameTime:
                return &runner.gameTimeWaits_;
            case WaitKind::RealTime:
                return &runner.realTimeWaits_;
            case WaitKind::Condition:
                return &runner.conditionWaits_;
            case WaitKind::None:
            case WaitKind::Routine:
                return nullptr;
        }
        return nullptr;
    }

    static void LinkIntoSet(RoutineSet& set, RoutineNode* node) {
        node->owner = &set;
        node->prevInSet = set.last_;
        node->nextInSet = nullptr;
        if (set.last_)
            set.last_->nextInSet = node;
        else
            set.first_ = node;
        set.last_ = node;
        ++set.runningCount_;
    }

    static void UnlinkFromSet(RoutineNode* node) {
        RoutineSet* set = node->owner;
        if (!set) return;
        if (node->prevInSet)
            node->prevInSet->nextInSet = node->nextInSet;
        else
            set->first_ = node->nextInSet;
        if (node->nextInSet)
            node->nextInSet->prevInSet = node->prevInSet;
        else
            set->last_ = node->prevInSet;
        node->owner = nullptr;
        node->prevInSet = node->nextInSet = nullptr;
    }

    static void AddWaiter(RoutineNode* target, RoutineNode* waiter) {
        waiter->wait = WaitKind::Routine;
        waiter->awaited = target;
        waiter->prevWaiter = target->lastWaiter;
        waiter->nextWaiter = nullptr;
        if (target->lastWaiter)
            target->lastWaiter->nextWaiter = waiter;
        else
            target->firstWaiter = waiter;
        target->lastWaiter = waiter;
    }

    static void UnlinkFromAwaited(RoutineNode* waiter) {
        RoutineNode* target = waiter->awaited;
        if (!target) return;
        if (waiter->prevWaiter)
            waiter->prevWaiter->nextWaiter = waiter->nextWaiter;
        else
            target->firstWaiter = waiter->nextWaiter;
        if (waiter->nextWaiter)
            waiter->nextWaiter->prevWaiter = waiter->prevWaiter;
        else
            target->lastWaiter = waiter->prevWaiter;
        waiter->awaited = waiter->prevWaiter = waiter->nextWaiter = nullptr;
    }

    // --- Lifetime ----------------------------------------------------------------------------

    // From here on the routine reads as not running, whether or not its frame is gone yet.
    static void MarkEnded(RoutineNode* node) {
        if (node->ended) return;
        node->ended = true;
        --node->runner->runningCount_;
        if (node->owner) --node->owner->runningCount_;
    }

    // Ends a routine that is not executing: destroys its frame, then resumes its waiters.
    static void End(RoutineNode* node) {
        RoutineRunner& runner = *node->runner;
        MarkEnded(node);
        UnlinkFromSet(node);
        UnlinkFromAwaited(node);
        if (WaitList* list = ListFor(runner, node->wait)) ++list->stale;
        node->wait = WaitKind::None;
        node->condition = nullptr;
        // Cleared before the frame goes, so that anything its locals do on destruction finds the
        // routine gone; the node itself is only released at the end, so it cannot be reused meanwhile.
        node->serial = 0;
        Routine::Handle frame = std::exchange(node->frame, {});
        if (frame) frame.destroy();
        while (RoutineNode* waiter = node->firstWaiter) {
            UnlinkFromAwaited(waiter);
            waiter->wait = WaitKind::None;
            // A waiter already marked ended is being stopped by whoever marked it.
            if (runner.shuttingDown_ || waiter->ended) continue;
            Resume(waiter);
        }
        ReleaseNode(node);
    }

    // Runs the routine until it next suspends, then ends it if it finished or was stopped meanwhile.
    static void Resume(RoutineNode* node) {
        node->executing = true;
        node->frame.resume();
        node->executing = false;
        if (node->ended || node->frame.done()) End(node);
    }

    static void Stop(RoutineNode* node) {
        if (node->executing) {
            MarkEnded(node);  // its own Resume ends it when it reaches its next co_await
            return;
        }
        End(node);
    }

    static RoutineHandle Start(RoutineSet& set, Routine routine) {
        if (!routine.IsValid()) {
            Log::Error("Routine: cannot start an empty routine");
            return {};
        }
        RoutineRunner* runner = set.link_->runner;
        if (!runner || runner->shuttingDown_ || set.closing_)
            return {};  // the routine is destroyed unstarted
        RoutineNode* node = Acquire(*runner);
        node->serial = runner->nextSerial_++;
        ++runner->runningCount_;
        LinkIntoSet(set, node);
        node->frame = std::exchange(routine.frame_, {});
        node->frame.promise().node = node;
        const std::uint32_t slot = node->slot;
        const std::uint64_t serial = node->serial;
        Resume(node);
        if (!Find(runner->link_, slot, serial)) return {};
        return RoutineHandle(runner->link_, slot, serial);
    }

    static void StopAll(RoutineSet& set) {
        if (!set.link_->runner) return;
        // Mark them all first, so that none of them resumes when another of them ends.
        for (RoutineNode* node = set.first_; node; node = node->nextInSet) MarkEnded(node);
        // Ending one runs arbitrary code (destructors in its frame, resumed waiters elsewhere), which
        // may change the list: look again from the front after each one. Executing routines stay
        // until their next co_await; routines started meanwhile are not marked and are kept.
        for (;;) {
            RoutineNode* victim = set.first_;
            while (victim && !(victim->ended && !victim->executing)) victim = victim->nextInSet;
            if (!victim) return;
            End(victim);
        }
    }

    // --- Waits -------------------------------------------------------------------------------

    static void Push(RoutineRunner& runner, WaitKind kind, RoutineNode* node) {
        WaitList& list = *ListFor(runner, kind);
        // Routines that keep ending while waiting, with no pass in between, would leave an ever
        // growing tail of stale entries behind.
        if (!list.inPass && list.stale > 16 && list.stale * 2 > list.entries.size()) Compact(list, kind);
        node->wait = kind;
        list.entries.push_back(Entry{node, node->serial});
    }

    static bool IsCurrent(const Entry& entry, WaitKind kind) {
        return entry.node->serial == entry.serial && entry.node->wait == kind;
    }

    static void Compact(WaitList& list, WaitKind kind) {
        size_t kept = 0;
        for (const Entry& entry : list.entries)
            if (IsCurrent(entry, kind)) list.entries[kept++] = entry;
        list.entries.resize(kept);
        list.stale = 0;
    }

    // The routine is suspending at a co_await. Returns false to continue without suspending.
    // A routine stopped while executing suspends without waiting for anything; Resume ends it.
    static bool Suspend(RoutineNode* node, WaitKind kind, double seconds) {
        if (node->ended) return true;
        RoutineRunner& runner = *node->runner;
        // Zero, negative and NaN waits resume at the next frame pass, whatever the clock does.
        const double start = kind == WaitKind::GameTime ? runner.gameTime_ : runner.realTime_;
        node->deadline = seconds > 0 ? start + seconds : -std::numeric_limits<double>::infinity();
        node->waitFrame = runner.frame_;
        Push(runner, kind, node);
        return true;
    }

    static bool SuspendOnCondition(RoutineNode* node, const std::function<bool()>* condition,
                                   bool resumeWhen) {
        if (node->ended) return true;
        node->condition = condition;
        node->resumeWhen = resumeWhen;
        Push(*node->runner, WaitKind::Condition, node);
        return true;
    }

    // Waits for target to end. False (continue now) when it already ended; sets cycle when the
    // target waits, directly or down a chain, for this very routine.
    static bool SuspendOnRoutine(RoutineNode* node, const RoutineHandle& target, bool& cycle) {
        if (node->ended) return true;
        RoutineNode* awaited = Find(target.link_, target.slot_, target.serial_);
        if (!awaited) return false;
        if (awaited->runner != node->runner) {
            Log::Error("Routine: cannot wait for a routine of another runner");
            return false;
        }
        for (RoutineNode* link = awaited; link;
             link = link->wait == WaitKind::Routine ? link->awaited : nullptr) {
            if (link == node) {
                cycle = true;
                return false;
            }
        }
        AddWaiter(awaited, node);
        return true;
    }

    // --- Passes ------------------------------------------------------------------------------

    // Resumes the due routines among the first `count` entries (those waiting when the pass
    // began). Entries appended meanwhile stay for the next pass, after the ones kept waiting.
    template <class Due>
    static void RunPass(WaitList& list, WaitKind kind, size_t count, Due&& due) {
        size_t kept = 0;
        for (size_t i = 0; i < count; ++i) {
            const Entry entry = list.entries[i];  // a copy: resuming may grow the vector
            if (!IsCurrent(entry, kind)) {
                if (list.stale > 0) --list.stale;
                continue;
            }
            RoutineNode* node = entry.node;
            Check check = node->ended ? Check::Wait : due(node);
            if (!IsCurrent(entry, kind)) {  // the condition ended its own routine
                if (list.stale > 0) --list.stale;
                continue;
            }
            if (check == Check::Wait) {
                list.entries[kept++] = entry;
                continue;
            }
            node->wait = WaitKind::None;
            node->condition = nullptr;
            if (check == Check::Fail)
                End(node);
            else
                Resume(node);
        }
        list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(kept),
                           list.entries.begin() + static_cast<std::ptrdiff_t>(count));
        list.inPass = false;
    }

    static void RunSinglePass(WaitList& list, WaitKind kind) {
        if (list.inPass) return;  // called again from inside one of its own routines
        list.inPass = true;
        RunPass(list, kind, list.entries.size(), [](RoutineNode*) { return Check::Resume; });
    }

    static void RunFramePass(RoutineRunner& runner) {
        if (runner.frameInPass_) return;  // called again from inside one of its own routines
        runner.frameInPass_ = true;
        WaitList* lists[] = {&runner.nextFrameWaits_, &runner.gameTimeWaits_, &runner.realTimeWaits_,
                             &runner.conditionWaits_};
        size_t counts[4];
        for (size_t i = 0; i < 4; ++i) {
            lists[i]->inPass = true;
            counts[i] = lists[i]->entries.size();
        }
        RunPass(runner.nextFrameWaits_, WaitKind::NextFrame, counts[0], [&runner](RoutineNode* node) {
            return node->waitFrame < runner.frame_ ? Check::Resume : Check::Wait;
        });
        RunPass(runner.gameTimeWaits_, WaitKind::GameTime, counts[1], [&runner](RoutineNode* node) {
            return runner.gameTime_ + kDeadlineTolerance >= node->deadline ? Check::Resume : Check::Wait;
        });
        RunPass(runner.realTimeWaits_, WaitKind::RealTime, counts[2], [&runner](RoutineNode* node) {
            return runner.realTime_ + kDeadlineTolerance >= node->deadline ? Check::Resume : Check::Wait;
        });
        RunPass(runner.conditionWaits_, WaitKind::Condition, counts[3], [](RoutineNode* node) {
            try {
                return (*node->condition)() == node->resumeWhen ? Check::Resume : Check::Wait;
            } catch (...) {
                LogFailure(std::current_exception());
                return Check::Fail;
            }
        });
        runner.frameInPass_ = false;
    }
};

}  // namespace detail

using detail::RoutineAccess;

// --- Routine ---------------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() const noexcept {
    detail::LogFailure(std::current_exception());
}

bool Routine::KindAwaiter::await_suspend(Handle self) {
    return RoutineAccess::Suspend(self.promise().node, kind, seconds);
}

bool Routine::ConditionAwaiter::await_suspend(Handle self) {
    return RoutineAccess::SuspendOnCondition(self.promise().node, &condition, resumeWhen);
}

bool Routine::HandleAwaiter::await_suspend(Handle self) {
    return RoutineAccess::SuspendOnRoutine(self.promise().node, target, cycle);
}

void Routine::HandleAwaiter::await_resume() const {
    if (cycle) throw std::logic_error("a routine cannot wait for a routine that waits for it");
}

bool Routine::ChildAwaiter::await_suspend(Handle self) {
    detail::RoutineNode* node = self.promise().node;
    if (node->ended) return true;
    started = RoutineAccess::Start(*node->owner, Routine(std::exchange(child, {})));
    return RoutineAccess::SuspendOnRoutine(node, started, cycle);
}

void Routine::ChildAwaiter::await_resume() const {
    if (cycle) throw std::logic_error("a routine cannot wait for a routine that waits for it");
}

// --- RoutineHandle ---------------------------------------------------------------------------

RoutineHandle::RoutineHandle(detail::RunnerLink* link, std::uint32_t slot, std::uint64_t serial)
    : link_(link), slot_(slot), serial_(serial) {
    detail::Retain(link_);
}

RoutineHandle::RoutineHandle(const RoutineHandle& other)
    : link_(other.link_), slot_(other.slot_), serial_(other.serial_) {
    detail::Retain(link_);
}

RoutineHandle::RoutineHandle(RoutineHandle&& other) noexcept
    : link_(std::exchange(other.link_, nullptr)),
      slot_(other.slot_),
      serial_(std::exchange(other.serial_, 0)) {}

RoutineHandle& RoutineHandle::operator=(const RoutineHandle& other) {
    detail::Retain(other.link_);
    detail::Release(link_);
    link_ = other.link_;
    slot_ = other.slot_;
    serial_ = other.serial_;
    return *this;
}

RoutineHandle& RoutineHandle::operator=(RoutineHandle&& other) noexcept {
    if (this != &other) {
        detail::Release(link_);
        link_ = std::exchange(other.link_, nullptr);
        slot_ = other.slot_;
        serial_ = std::exchange(other.serial_, 0);
    }
    return *this;
}

RoutineHandle::~RoutineHandle() {
    detail::Release(link_);
}

bool RoutineHandle::IsRunning() const {
    return RoutineAccess::Find(link_, slot_, serial_) != nullptr;
}

void RoutineHandle::Stop() {
    if (detail::RoutineNode* node = RoutineAccess::Find(link_, slot_, serial_)) RoutineAccess::Stop(node);
}

// --- RoutineSet ------------------------------------------------------------------------------

void* RoutineSet::operator new(std::size_t size) {
    return detail::AllocateRoutineFrame(size);
}

void RoutineSet::operator delete(void* set, std::size_t size) noexcept {
    detail::FreeRoutineFrame(set, size);
}

RoutineSet::RoutineSet(RoutineRunner& runner) : link_(runner.link_) {
    detail::Retain(link_);
}

RoutineSet::~RoutineSet() {
    closing_ = true;
    if (link_->runner) {
        RoutineAccess::StopAll(*this);
        // Left: routines executing right now (the set is destroyed from inside one of them). They
        // already read as not running and end at their next co_await, without their set.
        while (first_) RoutineAccess::UnlinkFromSet(first_);
    }
    detail::Release(link_);
}

RoutineHandle RoutineSet::Start(Routine routine) {
    return RoutineAccess::Start(*this, std::move(routine));
}

void RoutineSet::StopAll() {
    RoutineAccess::StopAll(*this);
}

size_t RoutineSet::RunningCount() const {
    return runningCount_;
}

// --- RoutineRunner ---------------------------------------------------------------------------

RoutineRunner::RoutineRunner() : link_(new detail::RunnerLink{this, 1}) {
    Reserve(kReservedRoutines);
}

RoutineRunner::~RoutineRunner() {
    // Frames are destroyed without resuming anyone; routines that would start meanwhile (from a
    // destructor in a frame) are refused.
    shuttingDown_ = true;
    for (size_t i = 0; i < slots_.size(); ++i)
        while (slots_[i] && slots_[i]->serial != 0) RoutineAccess::End(slots_[i]);
    for (detail::RoutineNode* node : slots_) delete node;
    link_->runner = nullptr;
    detail::Release(link_);
}

void RoutineRunner::SetTimes(double gameTime, double realTime) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    ++frame_;
}

void RoutineRunner::ResumePhysicsStep() {
    RoutineAccess::RunSinglePass(physicsStepWaits_, detail::WaitKind::PhysicsStep);
}

void RoutineRunner::ResumeFrame() {
    RoutineAccess::RunFramePass(*this);
}

void RoutineRunner::ResumeEndOfFrame() {
    RoutineAccess::RunSinglePass(endOfFrameWaits_, detail::WaitKind::EndOfFrame);
}

void RoutineRunner::Trim() {
    using detail::WaitKind;
    const std::pair<WaitList*, WaitKind> lists[] = {
        {&nextFrameWaits_, WaitKind::NextFrame},     {&endOfFrameWaits_, WaitKind::EndOfFrame},
        {&physicsStepWaits_, WaitKind::PhysicsStep}, {&gameTimeWaits_, WaitKind::GameTime},
        {&realTimeWaits_, WaitKind::RealTime},       {&conditionWaits_, WaitKind::Condition}};
    for (const auto& [list, kind] : lists)
        if (list->inPass) return;
    // After compaction no entry refers to a free node, so free nodes can go.
    for (const auto& [list, kind] : lists) {
        RoutineAccess::Compact(*list, kind);
        list->entries.shrink_to_fit();
    }
    for (std::uint32_t slot : freeSlots_) {
        delete slots_[slot];
        slots_[slot] = nullptr;
    }
    freeSlots_.clear();
    freeSlots_.shrink_to_fit();
    while (!slots_.empty() && !slots_.back()) slots_.pop_back();
    slots_.shrink_to_fit();
    emptySlots_.clear();
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i]) emptySlots_.push_back(static_cast<std::uint32_t>(i));
    emptySlots_.shrink_to_fit();
}

void RoutineRunner::Reserve(std::size_t routines) {
    const size_t first = slots_.size();
    if (first < routines) {
        slots_.reserve(routines);
        while (slots_.size() < routines) {
            auto* node = new detail::RoutineNode;
            node->runner = this;
            node->slot = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back(node);
        }
        // Free slots are taken from the back: the new ones go in front, lowest last, so that
        // routines take slots in the order in which they would have grown.
        std::vector<std::uint32_t> free;
        free.reserve(routines);  // every slot may be free at once
        for (size_t slot = routines; slot-- > first;) free.push_back(static_cast<std::uint32_t>(slot));
        free.insert(free.end(), freeSlots_.begin(), freeSlots_.end());
        freeSlots_ = std::move(free);
    }
    for (WaitList* list : {&nextFrameWaits_, &endOfFrameWaits_, &physicsStepWaits_, &gameTimeWaits_,
                           &realTimeWaits_, &conditionWaits_})
        list->entries.reserve(routines);
    // Frames come in many sizes: a quarter of the routines' worth in each common size.
    detail::ReserveRoutineFrames(detail::kReservedFrameBytes, routines / 4);
}

}  // namespace engine
