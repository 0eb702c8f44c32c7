#pragma once
// Tweens of a transform on the running engine's TweenEngine. Each one targets the transform (dies
// with it, and Kill/IsTweening by the transform reach it); give it an id with SetId as needed.
//
// Other components get one-line shortcuts the same way, e.g. a canvas group's alpha:
//   tweens.To<float>([g] { return g->Alpha(); }, [g](const float& a) { g->SetAlpha(a); }, to, d)
//         .SetTarget(g);
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

class TransformTweens {
public:
    static ValueTween<Vec3>& MoveTo(Transform& transform, const Vec3& to, float duration);
    static ValueTween<Vec3>& LocalMoveTo(Transform& transform, const Vec3& to, float duration);
    static ValueTween<Vec3>& ScaleTo(Transform& transform, const Vec3& to, float duration);
    static ValueTween<Vec3>& ScaleTo(Transform& transform, float to, float duration) {
        return ScaleTo(transform, Vec3(to), duration);
    }
    // Rotations take the shortest way to the end rotation; Euler angles in degrees.
    static ValueTween<Quat>& RotateTo(Transform& transform, const Quat& to, float duration);
    static ValueTween<Quat>& RotateTo(Transform& transform, const Vec3& eulerDegrees, float duration);
    static ValueTween<Quat>& LocalRotateTo(Transform& transform, const Quat& to, float duration);
    static ValueTween<Quat>& LocalRotateTo(Transform& transform, const Vec3& eulerDegrees, float duration);

    // Swings the local scale or local position around its value and back to it (see OscillationTween).
    static OscillationTween& PunchScale(Transform& transform, const Vec3& punch, float duration,
                                        int vibrato = 10, float elasticity = 1);
    static OscillationTween& PunchPosition(Transform& transform, const Vec3& punch, float duration,
                                           int vibrato = 10, float elasticity = 1);
    static OscillationTween& ShakePosition(Transform& transform, float duration, const Vec3& strength,
                                           int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static OscillationTween& ShakePosition(Transform& transform, float duration, float strength = 1,
                                           int vibrato = 10, float randomness = 90, bool fadeOut = true) {
        return ShakePosition(transform, duration, Vec3(strength), vibrato, randomness, fadeOut);
    }

private:
    static TweenEngine& Tweens();
};

}  // namespace engine
