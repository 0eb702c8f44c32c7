/*
 * Builds tweens whose getter and setter read and write one transform property, on the current
 * engine's tween service. Each function creates the tween, sets the transform as its target and
 * returns it for further settings. The target is essential: the lambdas hold only a reference to
 * the transform, and the target's lifetime is what tells the tween to stop using it.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Engine.h"

namespace engine {

// Looked up on each call and not cached, so a tween goes to whichever engine is current when it is
// made.
TweenEngine& TransformTweens::Tweens() {
    return Engine::Current().Service<TweenEngine>();
}

// The transform outlives every call of these lambdas: the tween checks its target first.
ValueTween<Vec3>& TransformTweens::MoveTo(Transform& t, const Vec3& to, float duration) {
    // Capturing the reference parameter refers to the caller's transform itself, so the lambdas
    // remain usable after this function returns.
    auto& tween = Tweens().To<Vec3>([&t] { return t.Position(); }, [&t](const Vec3& v) { t.SetPosition(v); },
                                    to, duration);
    tween.SetTarget(&t);
    return tween;
}

// Animates the position relative to the parent, so the end value is in the parent's space, unlike
// that of MoveTo.
ValueTween<Vec3>& TransformTweens::LocalMoveTo(Transform& t, const Vec3& to, float duration) {
    auto& tween = Tweens().To<Vec3>([&t] { return t.LocalPosition(); },
                                    [&t](const Vec3& v) { t.SetLocalPosition(v); }, to, duration);
    tween.SetTarget(&t);
    return tween;
}

ValueTween<Vec3>& TransformTweens::ScaleTo(Transform& t, const Vec3& to, float duration) {
    auto& tween = Tweens().To<Vec3>([&t] { return t.LocalScale(); },
                                    [&t](const Vec3& v) { t.SetLocalScale(v); }, to, duration);
    tween.SetTarget(&t);
    return tween;
}

ValueTween<Quat>& TransformTweens::RotateTo(Transform& t, const Quat& to, float duration) {
    auto& tween = Tweens().To<Quat>([&t] { return t.Rotation(); }, [&t](const Quat& q) { t.SetRotation(q); },
                                    to, duration);
    tween.SetTarget(&t);
    return tween;
}

// The angles become one orientation before the tween is made, so whole turns are lost: (0, 360, 0)
// ends at the same orientation as (0, 0, 0).
ValueTween<Quat>& TransformTweens::RotateTo(Transform& t, const Vec3& eulerDegrees, float duration) {
    return RotateTo(t, EulerToQuat(eulerDegrees), duration);
}

ValueTween<Quat>& TransformTweens::LocalRotateTo(Transform& t, const Quat& to, float duration) {
    auto& tween = Tweens().To<Quat>([&t] { return t.LocalRotation(); },
                                    [&t](const Quat& q) { t.SetLocalRotation(q); }, to, duration);
    tween.SetTarget(&t);
    return tween;
}

ValueTween<Quat>& TransformTweens::LocalRotateTo(Transform& t, const Vec3& eulerDegrees, float duration) {
    return LocalRotateTo(t, EulerToQuat(eulerDegrees), duration);
}

// The punch is an offset added to the scale, not a factor: at scale 1, a punch of 0.2 swings first
// to 1.2.
OscillationTween& TransformTweens::PunchScale(Transform& t, const Vec3& punch, float duration, int vibrato,
                                              float elasticity) {
    auto& tween = Tweens().Punch([&t] { return t.LocalScale(); }, [&t](const Vec3& v) { t.SetLocalScale(v); },
                                 punch, duration, vibrato, elasticity);
    tween.SetTarget(&t);
    return tween;
}

// The punch is added to the local position, so its axes are those of the parent.
OscillationTween& TransformTweens::PunchPosition(Transform& t, const Vec3& punch, float duration, int vibrato,
                                                 float elasticity) {
    auto& tween =
        Tweens().Punch([&t] { return t.LocalPosition(); }, [&t](const Vec3& v) { t.SetLocalPosition(v); },
                       punch, duration, vibrato, elasticity);
    tween.SetTarget(&t);
    return tween;
}

// Vibrato counts offsets per second here but total swings in the punches: over 2 seconds, 10 means
// 20 offsets for a shake and 10 swings for a punch.
OscillationTween& TransformTweens::ShakePosition(Transform& t, float duration, const Vec3& strength,
                                                 int vibrato, float randomness, bool fadeOut) {
    auto& tween =
        Tweens().Shake([&t] { return t.LocalPosition(); }, [&t](const Vec3& v) { t.SetLocalPosition(v); },
                       duration, strength, vibrato, randomness, fadeOut);
    tween.SetTarget(&t);
    return tween;
}

}  // namespace engine
