#pragma once
// Punch and shake: a Vec3 that swings around its value at start-up and comes back to it exactly at
// the end. Made by TweenEngine::Punch and TweenEngine::Shake.
//
// Punch: `vibrato` swings over the whole tween, the first towards `punch`; `elasticity` (0..1) is how far
// each swing goes back past the rest value relative to the swing out; the amplitude falls off linearly to
// zero. Shake: `vibrato` random offsets per second of the tween, each within `strength` per axis, each new
// direction at most `randomness` degrees away from the opposite of the last one; with `fadeOut` the
// offsets shrink to zero over the tween.
#include <functional>
#include <vector>

#include "engine/core/Types.h"
#include "engine/tween/Tween.h"

namespace engine {

class OscillationTween final : public Tween {
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(const Vec3&)>;

    static std::shared_ptr<OscillationTween> MakePunch(TweenEngine& owner, Getter getter, Setter setter,
                                                       const Vec3& punch, float duration, int vibrato,
                                                       float elasticity);
    static std::shared_ptr<OscillationTween> MakeShake(TweenEngine& owner, Getter getter, Setter setter,
                                                       float duration, const Vec3& strength, int vibrato,
                                                       float randomness, bool fadeOut, uint32_t seed);

    OscillationTween(TweenEngine& owner, Getter getter, Setter setter, float duration);
    // The value the tween swings around (taken at start-up).
    const Vec3& RestValue() const { return rest_; }

protected:
    void Startup() override { rest_ = getter_(); }
    void Render(float cycleTime, int cycle) override;

private:
    Getter getter_;
    Setter setter_;
    Vec3 rest_{0, 0, 0};
    // Offsets at evenly spaced times from start to end; the first and last are zero.
    std::vector<Vec3> keys_;
};

}  // namespace engine
