/*
 * Samples keyframe curves and maps a state's running time onto a clip's own time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vec3 Blend(const Vec3& a, const Vec3& b, float u) {
    return a + (b - a) * u;
}
float Blend(float a, float b, float u) {
    return a + (b - a) * u;
}
Quat Blend(const Quat& a, const Quat& b, float u) {
    // q and -q are the same rotation; flipping the sign on a negative dot product takes the
    // shorter arc.
    return glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, u);
}
}  // namespace

template <class V>
V Curve<V>::Sample(float time) const {
    if (keys.empty()) return V{};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key after time, so the key before it starts the segment. Where inner keys
    // share a time, the last of them applies from that time on.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe<V>& key) { return t < key.time; });
    const Keyframe<V>& a = *(next - 1);
    const Keyframe<V>& b = *next;
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1;
    // Eases both ends: u = 0.25 becomes 0.0625 * 2.5 = 0.156, while 0.5 stays 0.5.
    if (a.interpolation == Interpolation::Smooth) u = u * u * (3 - 2 * u);
    return Blend(a.value, b.value, u);
}

template <class V>
bool Curve<V>::InTimeOrder() const {
    // Equal times pass; the negated test also rejects a NaN beside another key.
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i - 1].time <= keys[i].time)) return false;
    return true;
}

// Sample is defined here, so another value type needs its own line and a Blend overload.
template struct Curve<float>;
template struct Curve<Vec3>;
template struct Curve<Quat>;

float AnimationClip::Length() const {
    if (length > 0) return length;
    float end = 0;
    for (const auto& c : positionCurves) end = std::max(end, c.EndTime());
    for (const auto& c : rotationCurves) end = std::max(end, c.EndTime());
    for (const auto& c : scaleCurves) end = std::max(end, c.EndTime());
    for (const auto& c : floatCurves) end = std::max(end, c.EndTime());
    return end;
}

float AnimationClip::ClipTime(float stateTime) const {
    float clipLength = Length();
    if (clipLength <= 0) return 0;
    if (loop) {
        // fmod keeps the sign: with length 2, a time of 5 gives 1, and -0.5 becomes 1.5.
        float wrapped = std::fmod(stateTime, clipLength);
        return wrapped < 0 ? wrapped + clipLength : wrapped;
    }
    return std::clamp(stateTime, 0.0f, clipLength);
}

}  // namespace engine
