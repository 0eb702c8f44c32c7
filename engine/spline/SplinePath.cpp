/*
 * Evaluates a smooth curve through control points by distance travelled instead of by raw curve
 * parameter. The constructor walks the curve once and stores a table of samples holding parameter,
 * running distance, position and up. EvaluateAtDistance searches that table to turn a distance
 * into a parameter, then computes the point and frame from the curve itself. Project goes the
 * other way, from a world point to a fraction, with a coarse search over the table followed by a
 * refinement that calls EvaluateAtDistance.
 */
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int kSamplesPerSpan = 32;
const Vec3 kWorldUp(0, 1, 0);

// The part of `up` across `forward`, or none when they are (nearly) parallel.
bool Across(const Vec3& up, const Vec3& forward, Vec3& out) {
    // Subtracting the share of up that lies along forward leaves the perpendicular part; this
    // needs forward to have unit length.
    Vec3 v = up - forward * glm::dot(up, forward);
    float length = glm::length(v);
    if (length < 1e-3f) return false;
    out = v / length;
    return true;
}

// World up made square to `forward`, unless the curve runs (nearly) vertically: there the last up is
// carried along instead, and world up never flips against it (so loops keep their up inwards).
Vec3 StableUp(const Vec3& forward, const Vec3& lastUp) {
    Vec3 up;
    // A dot product of 0.95 means forward is about 18 degrees from vertical; any closer and the
    // direction of the projected world up becomes unsteady.
    if (std::abs(glm::dot(forward, kWorldUp)) < 0.95f && Across(kWorldUp, forward, up))
        return glm::dot(up, lastUp) < 0 ? -up : up;
    if (Across(lastUp, forward, up)) return up;
    // Reached when the last up is itself parallel to forward. If -Z is parallel too, forward runs
    // along Z, and +X is square to it.
    return Across(Vec3(0, 0, -1), forward, up) ? up : Vec3(1, 0, 0);
}

}  // namespace

Quat SplineSample::Rotation() const {
    // Columns are the images of +X, +Y and +Z.
    glm::mat3 basis(right, up, forward);
    return glm::normalize(glm::quat_cast(basis));
}

SplinePath::SplinePath(std::vector<Vec3> points, bool closed) : points_(std::move(points)), closed_(closed) {
    if (points_.size() < 2) {
        if (!points_.empty()) samples_.push_back({0, 0, points_.front(), kWorldUp});
        return;
    }
    const int spans = SpanCount();
    // One extra sample closes the last span: four open points give 3 spans and 97 samples, four
    // closed ones 4 spans and 129.
    samples_.reserve(static_cast<size_t>(spans * kSamplesPerSpan + 1));
    Vec3 lastUp = kWorldUp;
    float distance = 0;
    for (int i = 0; i <= spans * kSamplesPerSpan; ++i) {
        // The whole part of a parameter is the span and the rest is the position within it, so i =
        // 48 gives 1.5, halfway along the second span.
        float parameter = static_cast<float>(i) / kSamplesPerSpan;
        Vec3 position = Position(parameter);
        // Distance is the sum of straight chords between samples, so it never decreases, which the
        // binary search in EvaluateAtDistance relies on.
        if (i > 0) distance += glm::length(position - samples_.back().position);
        Vec3 forward = Derivative(parameter);
        forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : Vec3(0, 0, 1);
        samples_.push_back({parameter, distance, position, StableUp(forward, lastUp)});
        // Each up depends on the one before it, so the samples must be built in order from the
        // start.
        lastUp = samples_.back().up;
    }
}

int SplinePath::SpanCount() const {
    const int n = static_cast<int>(points_.size());
    return closed_ ? n : n - 1;
}

void SplinePath::ControlPoints(int span, Vec3& p0, Vec3& p1, Vec3& p2, Vec3& p3) const {
    const int n = static_cast<int>(points_.size());
    auto at = [&](int i) -> Vec3 {
        // The double modulo keeps negative indices in range: with n = 4, index -1 becomes 3.
        if (closed_) return points_[static_cast<size_t>(((i % n) + n) % n)];
        if (i < 0) return points_[0] * 2.0f - points_[1];  // mirrored, so the curve leaves straight
        if (i >= n) return points_[static_cast<size_t>(n - 1)] * 2.0f - points_[static_cast<size_t>(n - 2)];
        return points_[static_cast<size_t>(i)];
    };
    p0 = at(span - 1);
    p1 = at(span);
    p2 = at(span + 1);
    p3 = at(span + 2);
}

Vec3 SplinePath::Position(float parameter) const {
    // At the very end the parameter equals SpanCount(); the clamp keeps the last span, and t
    // becomes 1 instead of starting a span that does not exist.
    int span = std::clamp(static_cast<int>(parameter), 0, SpanCount() - 1);
    float t = parameter - static_cast<float>(span);
    Vec3 p0, p1, p2, p3;
    ControlPoints(span, p0, p1, p2, p3);
    float t2 = t * t, t3 = t2 * t;
    // Uniform Catmull-Rom: t = 0 gives p1 and t = 1 gives p2, so the curve passes through its
    // control points, while p0 and p3 only shape the tangents.
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

Vec3 SplinePath::Derivative(float parameter) const {
    int span = std::clamp(static_cast<int>(parameter), 0, SpanCount() - 1);
    float t = parameter - static_cast<float>(span);
    Vec3 p0, p1, p2, p3;
    ControlPoints(span, p0, p1, p2, p3);
    return 0.5f * ((-p0 + p2) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                   3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t * t);
}

SplineSample SplinePath::Evaluate(double fraction) const {
    return EvaluateAtDistance(static_cast<float>(std::clamp(fraction, 0.0, 1.0) * Length()));
}

SplineSample SplinePath::EvaluateAtDistance(float distance) const {
    SplineSample out;
    if (samples_.empty()) return out;
    if (samples_.size() == 1) {
        out.position = samples_.front().position;
        return out;
    }
    distance = std::clamp(distance, 0.0f, Length());
    // Leaving the first and last samples out of the search means the result always has a
    // predecessor and is never past the end, even at distance 0 or the full length.
    auto next = std::upper_bound(samples_.begin() + 1, samples_.end() - 1, distance,
                                 [](float d, const Sample& s) { return d < s.distance; });
    const Sample& b = *next;
    const Sample& a = *(next - 1);
    float span = b.distance - a.distance;
    // Samples at distances 2.0 and 2.5 with a query of 2.1 give a blend of 0.2. Coincident samples
    // have no span to divide by and use the first one.
    float blend = span > 0 ? (distance - a.distance) / span : 0;
    float parameter = a.parameter + (b.parameter - a.parameter) * blend;
    out.position = Position(parameter);
    Vec3 forward = Derivative(parameter);
    out.forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : Vec3(0, 0, 1);
    Vec3 up = a.up + (b.up - a.up) * blend;
    if (!Across(up, out.forward, out.up) && !Across(a.up, out.forward, out.up)) out.up = a.up;
    // Right is up cross forward, so +Y and +Z give +X; recomputing up from the two makes the frame
    // orthonormal, as the matrix in Rotation needs.
    out.right = glm::normalize(glm::cross(out.up, out.forward));
    out.up = glm::cross(out.forward, out.right);
    return out;
}

double SplinePath::Project(const Vec3& point) const {
    if (samples_.size() < 2 || Length() <= 0) return 0;
    // Closest point of the sampled polyline...
    float best = 0;
    float bestSquared = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < samples_.size(); ++i) {
        const Vec3& a = samples_[i].position;
        Vec3 ab = samples_[i + 1].position - a;
        float lengthSquared = glm::dot(ab, ab);
        float t = lengthSquared > 0 ? std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f) : 0;
        Vec3 closest = a + ab * t;
        float squared = glm::dot(point - closest, point - closest);
        // The strict comparison keeps the earliest segment when several are equally near.
        if (squared < bestSquared) {
            bestSquared = squared;
            best = samples_[i].distance + (samples_[i + 1].distance - samples_[i].distance) * t;
        }
    }
    // ... then refined on the curve itself, within a sample spacing either side (golden section).
    float spacing = Length() / static_cast<float>(samples_.size() - 1);
    float lo = std::max(0.0f, best - spacing), hi = std::min(Length(), best + spacing);
    auto cost = [&](float d) {
        Vec3 offset = EvaluateAtDistance(d).position - point;
        return glm::dot(offset, offset);
    };
    // With this ratio one of the two inner probes lands where the next round needs it, so each
    // round costs a single new evaluation.
    constexpr float kRatio = 0.6180340f;
    float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
    float f1 = cost(x1), f2 = cost(x2);
    // The window shrinks to 0.618 of its width per round; with 97 samples it takes about 21 rounds
    // to reach a millionth of the length. The cap of 64 ends the loop even if rounding stops the
    // shrinking.
    for (int i = 0; i < 64 && hi - lo > Length() * 1e-6f; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kRatio * (hi - lo);
            f1 = cost(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kRatio * (hi - lo);
            f2 = cost(x2);
        }
    }
    return std::clamp(static_cast<double>((lo + hi) / 2) / Length(), 0.0, 1.0);
}

}  // namespace engine
