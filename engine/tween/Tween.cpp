/*
 * Holds the timing shared by the tween kinds: delay, loops, easing and completion. Goto takes an
 * absolute elapsed time, works out the loop and the time within it, and passes both to the derived
 * class's Render; JumpToEnd goes straight to the final frame. Startup runs once before the first
 * Render, and user callbacks come after it. Setters and callbacks may kill the tween, so killed_
 * is checked again after rendering.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenEngine.h"

namespace engine {

Tween::Tween(TweenEngine& owner, float duration) : duration_(std::max(0.0f, duration)), owner_(&owner) {}

// The owner is held by plain pointer and called here, so it must outlive its tweens.
Tween::~Tween() {
    owner_->Forget(*this);
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; zero becomes one loop.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetId(TweenId id) {
    id_ = std::move(id);
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    hasTarget_ = target != nullptr;
    target_ = target ? target->GetLifetime() : nullptr;
    // The id is copied so that Matches can compare targets without touching an object that may be
    // gone.
    targetId_ = target ? target->InstanceId() : 0;
    return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. An endless
// tween counts as a single loop.
float Tween::FullDuration() const {
    return delay_ + duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_);
}

bool Tween::Matches(const TweenId& id) const {
    if (!id.IsSet()) return false;
    return id_ == id || (hasTarget_ && TweenId::ForObjectId(targetId_) == id);
}

float Tween::EasedFraction(float cycleTime) const {
    if (duration_ <= 0) return 1;
    return Evaluate(ease_, std::clamp(cycleTime / duration_, 0.0f, 1.0f));
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    // Completing writes to the target, so a dead one is skipped. killed_ is set afterwards because
    // JumpToEnd would otherwise return before its callbacks.
    if (complete && !completed_ && TargetAlive()) JumpToEnd();
    killed_ = true;
}

void Tween::JumpToEnd() {
    if (!started_) {
        started_ = true;
        Startup();
    }
    // The end of the last loop; an endless tween ends as a forward play would.
    const int cycle = loops_ < 0 ? 0 : loops_ - 1;
    elapsed_ = FullDuration();
    // A yoyo with an even number of loops finishes where it began: 2 loops give cycle 1, rendered
    // at time 0.
    Render(loopType_ == LoopType::Yoyo && cycle % 2 == 1 ? 0 : duration_, cycle);
    if (killed_) return;
    if (onUpdate_) onUpdate_();
    completed_ = true;
    if (onComplete_) onComplete_();
}

bool Tween::Goto(float elapsed) {
    elapsed_ = elapsed;
    // Returning before Startup means start values are read when the delay ends, not when the tween
    // is made.
    if (elapsed < delay_) return false;
    if (!started_) {
        started_ = true;
        Startup();
    }
    const float t = elapsed - delay_;
    // An endless tween of no length would never move on: it plays once.
    const bool endless = loops_ < 0 && duration_ > 0;
    const int loops = loops_ < 0 ? 1 : loops_;
    bool done = false;
    int cycle = 0;
    float cycleTime = 0;
    // A tween of zero duration always lands here, which keeps the division below from dividing by
    // zero.
    if (!endless && t >= duration_ * static_cast<float>(loops)) {
        done = true;
        cycle = loops - 1;
        cycleTime = duration_;
    } else {
        // With duration 2 and t = 3.5 this gives cycle 1 and cycle time 1.5, which a yoyo then
        // turns into 0.5.
        cycle = static_cast<int>(std::floor(t / duration_));
        cycleTime = t - static_cast<float>(cycle) * duration_;
    }
    if (loopType_ == LoopType::Yoyo && cycle % 2 == 1) cycleTime = duration_ - cycleTime;
    Render(cycleTime, cycle);
    if (killed_) return true;
    if (onUpdate_) onUpdate_();
    // Going to the end again still renders, but completed_ keeps the completion callback from
    // repeating.
    if (done && !completed_) {
        completed_ = true;
        if (onComplete_) onComplete_();
    }
    return done;
}

}  // namespace engine
