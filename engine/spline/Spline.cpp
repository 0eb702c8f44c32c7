#include "engine/spline/Spline.h"

#include "engine/core/Transform.h"

namespace engine {

void Spline::SetPoints(std::vector<Vec3> localPoints, bool isClosed) {
    points = std::move(localPoints);
    closed = isClosed;
    built_ = false;
}

const SplinePath& Spline::World() const {
    const Mat4& matrix = GetTransform()->LocalToWorldMatrix();
    // Fields may be written directly (content does), so compare what the curve was built from.
    if (built_ && matrix == builtFor_ && closed == builtClosed_ && points == builtPoints_) return world_;
    std::vector<Vec3> worldPoints;
    worldPoints.reserve(points.size());
    for (const Vec3& p : points) worldPoints.push_back(Vec3(matrix * Vec4(p, 1)));
    world_ = SplinePath(std::move(worldPoints), closed);
    builtFor_ = matrix;
    builtPoints_ = points;
    builtClosed_ = closed;
    built_ = true;
    return world_;
}

}  // namespace engine
