/*
 * Owns the running tweens in one list and advances them from a frame hook. A new tween passes
 * through Track, which counts it and appends it; Update, Kill and KillAll then walk the list by
 * index. Callbacks run inside these walks and may make or kill tweens, so a walk only marks tweens
 * as killed, and Compact removes them once busy_ is back to zero. The counts fall in Forget, not
 * when a tween is marked.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

TweenEngine::TweenEngine(Engine& engine) : engine_(engine) {
    running_.reserve(static_cast<size_t>(tweenCapacity_ + sequenceCapacity_));
    hook_ = engine_.AddFrameHook(FramePhase::Tweens, [this] {
        const Time& time = engine_.GetTime();
        Update(time.DeltaTime(), time.UnscaledDeltaTime());
    });
}

TweenEngine::~TweenEngine() {
    // The hook's lambda captures this engine, so it must not outlive it.
    engine_.RemoveFrameHook(hook_);
    // Tweens tell this engine when they go, so they must go while it is still whole.
    running_.clear();
}

Sequence& TweenEngine::NewSequence() {
    return Add(Make<Sequence>());
}

OscillationTween& TweenEngine::Punch(OscillationTween::Getter getter, OscillationTween::Setter setter,
                                     const Vec3& punch, float duration, int vibrato, float elasticity) {
    return Add(OscillationTween::MakePunch(*this, std::move(getter), std::move(setter), punch, duration,
                                           vibrato, elasticity));
}

OscillationTween& TweenEngine::Shake(OscillationTween::Getter getter, OscillationTween::Setter setter,
                                     float duration, const Vec3& strength, int vibrato, float randomness,
                                     bool fadeOut) {
    return Add(OscillationTween::MakeShake(*this, std::move(getter), std::move(setter), duration, strength,
                                           vibrato, randomness, fadeOut, shakeSeed_++));
}

void TweenEngine::Track(std::shared_ptr<Tween> tween) {
    // Forget reads this flag rather than IsSequence(), which inside the Tween destructor would
    // answer false even for a sequence.
    tween->countedAsSequence_ = tween->IsSequence();
    if (tween->countedAsSequence_) {
        // With a capacity of 50 the 51st sequence warns; the flag keeps later ones quiet until
        // SetCapacity clears it.
        if (++sequenceCount_ > sequenceCapacity_ && !warnedSequences_) {
            warnedSequences_ = true;
            Log::Warning("Tween capacity exceeded: " + std::to_string(sequenceCount_) +
                         " sequences running, capacity " + std::to_string(sequenceCapacity_) + "; growing");
        }
    } else if (++tweenCount_ > tweenCapacity_ && !warnedTweens_) {
        warnedTweens_ = true;
        Log::Warning("Tween capacity exceeded: " + std::to_string(tweenCount_) +
                     " tweens running, capacity " + std::to_string(tweenCapacity_) + "; growing");
    }
    running_.push_back(std::move(tween));
}

void TweenEngine::Forget(const Tween& tween) {
    if (tween.countedAsSequence_)
        --sequenceCount_;
    else
        --tweenCount_;
}

void TweenEngine::SetCapacity(int tweens, int sequences) {
    tweenCapacity_ = std::max(0, tweens);
    sequenceCapacity_ = std::max(0, sequences);
    warnedTweens_ = warnedSequences_ = false;
    running_.reserve(static_cast<size_t>(tweenCapacity_ + sequenceCapacity_));
}

void TweenEngine::Update(float scaledSeconds, float unscaledSeconds) {
    ++busy_;
    // Tweens made by callbacks during this pass start with the next one.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        // Refers to the tween, not to its slot, so it stays good when a callback grows running_;
        // no entry leaves before the outermost pass ends.
        Tween& tween = *running_[i];
        // Nested tweens are advanced by their sequence; moving them here too would play them
        // twice.
        if (tween.killed_ || tween.nested_) continue;
        // Checked before the pause, so a paused tween whose target has gone is dropped as well.
        if (!tween.TargetAlive()) {
            tween.killed_ = true;
            continue;
        }
        if (tween.paused_) continue;
        if (tween.Goto(tween.elapsed_ + (tween.unscaled_ ? unscaledSeconds : scaledSeconds)))
            tween.killed_ = true;
    }
    if (--busy_ == 0) Compact();
}

void TweenEngine::Compact() {
    // Finished tweens go; members of sequences now live in their sequence alone.
    std::erase_if(running_,
                  [](const std::shared_ptr<Tween>& tween) { return tween->killed_ || tween->nested_; });
}

int TweenEngine::Kill(const TweenId& id, bool complete) {
    ++busy_;
    int killed = 0;
    const size_t count = running_.size();
    for (size_t i = 0; i < count && i < running_.size(); ++i) {
        // Hold it: a completion callback may make tweens and grow the list.
        std::shared_ptr<Tween> tween = running_[i];
        // Members of a sequence are passed over, so an id that only a member carries kills nothing
        // and adds nothing to the result.
        if (tween->killed_ || tween->nested_ || !tween->Matches(id)) continue;
        tween->Kill(complete);
        ++killed;
    }
    if (--busy_ == 0) Compact();
    return killed;
}

int TweenEngine::KillAll(bool complete) {
    ++busy_;
    int killed = 0;
    // Taken before any callback runs, so tweens that completion callbacks make survive this call.
    const size_t count = running_.size();
    for (size_t i = 0; i < count && i < running_.size(); ++i) {
        std::shared_ptr<Tween> tween = running_[i];
        if (tween->killed_ || tween->nested_) continue;
        tween->Kill(complete);
        ++killed;
    }
    if (--busy_ == 0) Compact();
    return killed;
}

bool TweenEngine::IsTweening(const TweenId& id) const {
    return std::any_of(running_.begin(), running_.end(), [&](const std::shared_ptr<Tween>& tween) {
        // A tween whose target has gone stays listed until the next Update marks it, so it is
        // ruled out here.
        return !tween->killed_ && !tween->nested_ && tween->TargetAlive() && tween->Matches(id);
    });
}

}  // namespace engine
