#pragma once
// A tween of one value read and written through a getter and a setter: float, Vec2, Vec3, Quat or
// Rgba (see TweenValue). Made by TweenEngine::To.
#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(TweenEngine& owner, Getter getter, Setter setter, const T& to, float duration)
        : Tween(owner, duration), getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}

    // The given end value becomes the start, applied at once; the current value becomes the end.
    Tween& From() override {
        T current = getter_();
        from_ = relative_ ? TweenValue<T>::Offset(current, to_) : to_;
        to_ = current;
        relative_ = false;
        hasFrom_ = true;
        setter_(from_);
        return *this;
    }
    // An explicit start value, used instead of the value at start-up.
    ValueTween& SetFrom(const T& from) {
        from_ = from;
        hasFrom_ = true;
        return *this;
    }
    const T& StartValue() const { return from_; }
    const T& EndValue() const { return to_; }

protected:
    void Startup() override {
        if (!hasFrom_) from_ = getter_();
        if (relative_) {
            to_ = TweenValue<T>::Offset(from_, to_);
            relative_ = false;
        }
    }
    void Render(float cycleTime, int) override {
        setter_(TweenValue<T>::Blend(from_, to_, EasedFraction(cycleTime)));
    }

private:
    Getter getter_;
    Setter setter_;
    T from_{};
    T to_;
    bool hasFrom_ = false;
};

}  // namespace engine
