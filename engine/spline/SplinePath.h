#pragma once
// A smooth curve through control points (Catmull-Rom), open or closed, measured by arc length:
// fraction 0 is the first point, 1 the last (or the first again, when closed), and equal steps of
// fraction are equal distances along the curve. Each point carries a frame: the tangent (forward),
// an up vector that stays as close to world up as the curve allows (and is carried along smoothly
// where the curve runs vertically), and right = up x forward (+X right, +Y up, +Z forward).
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct SplineSample {
    Vec3 position{0, 0, 0};
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
    Vec3 right{1, 0, 0};
    // Rotation whose forward, up and right are the axes above.
    Quat Rotation() const;
};

class SplinePath {
public:
    SplinePath() = default;
    SplinePath(std::vector<Vec3> points, bool closed);

    const std::vector<Vec3>& Points() const { return points_; }
    bool Closed() const { return closed_; }
    float Length() const { return samples_.empty() ? 0.0f : samples_.back().distance; }

    // The point at `fraction` of the length (clamped to [0, 1]).
    SplineSample Evaluate(double fraction) const;
    SplineSample EvaluateAtDistance(float distance) const;
    // The fraction of the point of the curve closest to `point`.
    double Project(const Vec3& point) const;

private:
    struct Sample {
        float parameter;  // span index + position in the span
        float distance;   // from the start, along the curve
        Vec3 position;
        Vec3 up;
    };
    Vec3 Position(float parameter) const;
    Vec3 Derivative(float parameter) const;
    void ControlPoints(int span, Vec3& p0, Vec3& p1, Vec3& p2, Vec3& p3) const;
    int SpanCount() const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    std::vector<Sample> samples_;
};

}  // namespace engine
