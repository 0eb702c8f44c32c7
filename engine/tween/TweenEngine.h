#pragma once
// The engine service that makes, plays and kills tweens: `Engine::Service<TweenEngine>()`.
//
// Tweens advance once per frame in the Tweens phase (after OnUpdate and the frame's routines),
// by the scaled frame time unless made with SetUnscaledTime. A tween made during a frame plays
// from that frame's Tweens phase on. Tweens that name no ease use OutQuad (kDefaultEase).
//
// Capacity: room for 200 tweens and 50 sequences is kept at first (SetCapacity changes it); running
// more works, and the first time each is exceeded a warning says so.
// Steady state does not allocate: advancing running tweens touches only memory they already own,
// and tweens and sequences are made in an arena that reuses the blocks of finished ones.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Types.h"
#include "engine/tween/OscillationTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenArena.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Engine;

class TweenEngine final : public EngineService {
public:
    explicit TweenEngine(Engine& engine);
    ~TweenEngine() override;

    // A tween of a value through its getter and setter to `to` over `duration` seconds.
    template <class T>
    ValueTween<T>& To(std::function<T()> getter, std::function<void(const T&)> setter, const T& to,
                      float duration) {
        return Add(Make<ValueTween<T>>(std::move(getter), std::move(setter), to, duration));
    }
    // A tween of a property of an engine object through its getter and setter members (or any
    // callables taking the object), targeting the object:
    //   tweens.Property<float>(group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha, 0, 0.3f)
    template <class T, class C, class Get, class Set>
    ValueTween<T>& Property(C& target, Get get, Set set, const T& to, float duration) {
        auto& tween =
            To<T>([&target, get] { return static_cast<T>(std::invoke(get, target)); },
                  [&target, set](const T& value) { std::invoke(set, target, value); }, to, duration);
        tween.SetTarget(&target);
        return tween;
    }
    Sequence& NewSequence();
    OscillationTween& Punch(OscillationTween::Getter getter, OscillationTween::Setter setter,
                            const Vec3& punch, float duration, int vibrato = 10, float elasticity = 1);
    OscillationTween& Shake(OscillationTween::Getter getter, OscillationTween::Setter setter, float duration,
                            const Vec3& strength, int vibrato = 10, float randomness = 90,
                            bool fadeOut = true);

    // Kills every running tween whose id or target is `id` (see Tween::Kill); returns how many.
    int Kill(const TweenId& id, bool complete = false);
    int Complete(const TweenId& id) { return Kill(id, true); }
    int KillAll(bool complete = false);
    // Whether a tween with this id or target is running (paused ones count).
    bool IsTweening(const TweenId& id) const;

    void SetCapacity(int tweens, int sequences);
    int TweenCapacity() const { return tweenCapacity_; }
    int SequenceCapacity() const { return sequenceCapacity_; }
    // Tweens and sequences alive, members of sequences included.
    int TweenCount() const { return tweenCount_; }
    int SequenceCount() const { return sequenceCount_; }

    // Advances every running tween; the frame hook calls this.
    void Update(float scaledSeconds, float unscaledSeconds);

    // The memory tweens and sequences are made in.
    const std::shared_ptr<TweenArena>& Arena() const { return arena_; }
    // A tween of this engine, made in its arena (not yet running: see Add).
    template <class T, class... Args>
    std::shared_ptr<T> Make(Args&&... args) {
        return std::allocate_shared<T>(TweenAllocator<T>(arena_), *this, std::forward<Args>(args)...);
    }

private:
    friend class Tween;
    template <class T>
    T& Add(std::shared_ptr<T> tween) {
        Track(tween);
        return *tween;
    }
    void Track(std::shared_ptr<Tween> tween);
    void Forget(const Tween& tween);
    void Compact();

    Engine& engine_;
    std::shared_ptr<TweenArena> arena_ = std::make_shared<TweenArena>();
    int hook_ = 0;
    std::vector<std::shared_ptr<Tween>> running_;
    int tweenCapacity_ = 200;
    int sequenceCapacity_ = 50;
    int tweenCount_ = 0;
    int sequenceCount_ = 0;
    bool warnedTweens_ = false;
    bool warnedSequences_ = false;
    int busy_ = 0;  // passes over running_ under way: finished tweens leave after the outermost
    uint32_t shakeSeed_ = 1;
};

}  // namespace engine
