#pragma once
// One animation over time, owned by the TweenEngine: a value tween, a punch or shake, or a sequence.
// Settings chain: `tweens.To(...).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(...)`.
//
// Timing: a tween waits its delay, then plays its duration once per loop. Loops restart from the
// start or go back and forth (yoyo); -1 loops forever. Start values are taken when the tween first
// plays (after its delay; inside a sequence, when the sequence reaches it), so a tween that follows
// another in a sequence starts where the first one ended.
//
// Lifetime: the engine holds the tween until it completes or is killed; a Tween& is good until then
// and a TweenHandle tells whether it still is. A tween with a target (SetTarget; the transform
// shortcuts set it) dies quietly, without callbacks, once its target is destroyed.
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace engine {

class TweenEngine;
class Sequence;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` plays of the duration; -1 loops until killed.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(TweenId id);
    Tween& SetTarget(const Object* target);
    // Advance with unscaled (real) frame time instead of scaled game time.
    Tween& SetUnscaledTime(bool unscaled = true);
    // The end value is an offset added to the start value.
    Tween& SetRelative(bool relative = true);
    // Swap ends: the given value becomes the start (applied at once) and the current value the end.
    virtual Tween& From() { return *this; }
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);

    // Kill stops the tween where it is; with `complete` it first jumps to the end values (of the last
    // loop; for endless loops, of a forward loop) and fires the completion callback. Complete() is
    // Kill(true).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_; }
    bool IsComplete() const { return completed_; }
    bool IsUnscaled() const { return unscaled_; }
    const TweenId& Id() const { return id_; }
    Ease GetEase() const { return ease_; }
    float Delay() const { return delay_; }
    float Duration() const { return duration_; }
    int Loops() const { return loops_; }
    // Delay plus all loops; for endless loops, delay plus one loop.
    float FullDuration() const;
    float Elapsed() const { return elapsed_; }
    virtual bool IsSequence() const { return false; }
    // False once the target given to SetTarget is destroyed.
    bool TargetAlive() const { return !hasTarget_ || (target_ && target_->alive); }
    // True when the tween's id or its target is `id` (an unset id matches nothing).
    bool Matches(const TweenId& id) const;

protected:
    Tween(TweenEngine& owner, float duration);
    // Called once, when the tween first plays: take start values.
    virtual void Startup() {}
    // Shows the state at `cycleTime` in [0, Duration()] of loop `cycle`.
    virtual void Render(float cycleTime, int cycle) = 0;
    float EasedFraction(float cycleTime) const;
    bool Started() const { return started_; }
    TweenEngine& Owner() const { return *owner_; }
    bool relative_ = false;
    float duration_;

private:
    friend class TweenEngine;
    friend class Sequence;
    // Moves to `elapsed` seconds since the tween was made (delay included); true when at the end.
    bool Goto(float elapsed);
    void JumpToEnd();
    void ResetForLoop() { completed_ = false; }

    TweenEngine* owner_;
    Ease ease_ = Ease::Unset;
    float delay_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float elapsed_ = 0;
    TweenId id_;
    std::shared_ptr<Lifetime> target_;
    uint64_t targetId_ = 0;
    bool hasTarget_ = false;
    bool unscaled_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool paused_ = false;
    bool nested_ = false;  // a member of a sequence, played by it
    bool countedAsSequence_ = false;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
};

// A weak handle to a tween: empty once the tween completed or was killed.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween& tween) : tween_(tween.weak_from_this()) {}
    Tween* Get() const {
        auto locked = tween_.lock();
        return locked && locked->IsActive() ? locked.get() : nullptr;
    }
    bool IsActive() const { return Get() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    void Kill(bool complete = false) {
        if (Tween* tween = Get()) tween->Kill(complete);
    }

private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
