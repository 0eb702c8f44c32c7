#pragma once
// How a tween blends and offsets each kind of value. Rotations blend the shortest way round; colours
// blend channel by channel. The eased fraction may leave [0, 1] (back, elastic): values overshoot.
#include "engine/core/Types.h"

namespace engine {

template <class T>
struct TweenValue {
    static T Blend(const T& from, const T& to, float p) { return from + (to - from) * p; }
    static T Offset(const T& base, const T& by) { return base + by; }
};

template <>
struct TweenValue<Quat> {
    static Quat Blend(const Quat& from, const Quat& to, float p) {
        // The shortest way: flip the end onto the same hemisphere as the start.
        Quat end = glm::dot(from, to) < 0 ? -to : to;
        return glm::normalize(glm::slerp(from, end, p));
    }
    // A relative rotation turns on from the start rotation.
    static Quat Offset(const Quat& base, const Quat& by) { return glm::normalize(by * base); }
};

template <>
struct TweenValue<Rgba> {
    static Rgba Blend(const Rgba& from, const Rgba& to, float p) {
        return {from.r + (to.r - from.r) * p, from.g + (to.g - from.g) * p, from.b + (to.b - from.b) * p,
                from.a + (to.a - from.a) * p};
    }
    static Rgba Offset(const Rgba& base, const Rgba& by) {
        return {base.r + by.r, base.g + by.g, base.b + by.b, base.a + by.a};
    }
};

}  // namespace engine
