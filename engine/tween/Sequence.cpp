/*
 * Plays a timeline by turning its own cycle time into a local time for each member and sending the
 * member there with Goto. Adding members stretches duration_ and moves lastStart_, the two values
 * that place later Append and Join calls. The timeline is closed to additions once the sequence
 * has started, and members render in insertion order, not sorted by time.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

Sequence::Sequence(TweenEngine& owner)
    : Tween(owner, 0), members_(TweenAllocator<Member>(owner.Arena())) {
    members_.reserve(8);
}

bool Sequence::Adopt(Tween& tween, float time) {
    if (&tween == this || tween.nested_ || tween.Started() || !tween.IsActive()) {
        Log::Warning("Sequence: a tween can join one sequence only, before it has started");
        return false;
    }
    if (Started()) {
        Log::Warning("Sequence: members cannot be added once the sequence has started");
        return false;
    }
    // Marks the tween as taken, so a second sequence refuses it; the shared pointer below keeps it
    // alive for this one.
    tween.nested_ = true;
    time = std::max(0.0f, time);
    members_.push_back({time, tween.shared_from_this(), nullptr});
    lastStart_ = time;
    // The member's length is read once, here. Set its delay and loops before adding it, since
    // later changes do not stretch the sequence.
    duration_ = std::max(duration_, time + tween.FullDuration());
    return true;
}

Sequence& Sequence::Append(Tween& tween) {
    Adopt(tween, duration_);
    return *this;
}
Sequence& Sequence::Join(Tween& tween) {
    Adopt(tween, lastStart_);
    return *this;
}
Sequence& Sequence::Insert(float time, Tween& tween) {
    Adopt(tween, time);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (Started()) return *this;
    // A Join after an interval starts where the interval starts: after a 2 second tween and a 1
    // second interval, it starts at 2 and the next Append at 3.
    lastStart_ = duration_;
    duration_ += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(duration_, std::move(callback));
}
Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (Started()) return *this;
    time = std::max(0.0f, time);
    members_.push_back({time, nullptr, std::move(callback)});
    lastStart_ = time;
    duration_ = std::max(duration_, time);
    return *this;
}

void Sequence::Render(float cycleTime, int cycle) {
    if (cycle != lastCycle_) {
        // A new loop: members complete and callbacks fire again.
        lastCycle_ = cycle;
        for (auto& member : members_) {
            member.fired = false;
            if (member.tween) member.tween->ResetForLoop();
        }
    }
    // A callback or setter may kill the sequence, so activity is checked again before each member.
    for (size_t i = 0; i < members_.size() && IsActive(); ++i) {
        Member& member = members_[i];
        if (!member.tween) {
            if (!member.fired && cycleTime >= member.time) {
                member.fired = true;
                if (member.callback) member.callback();
            }
            continue;
        }
        Tween& tween = *member.tween;
        float local = cycleTime - member.time;
        // A member not yet reached is left alone, so its start values are not read early. One
        // already started is still rendered when time runs back before it, and the clamp holds it
        // at its first frame.
        if (!tween.IsActive() || !tween.TargetAlive() || (local < 0 && !tween.Started())) continue;
        tween.Goto(std::clamp(local, 0.0f, tween.FullDuration()));
    }
}

}  // namespace engine
