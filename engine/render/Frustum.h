#pragma once
// The six planes of what a view-projection matrix sees (clip space -w..w on every axis), to leave
// out meshes whose bounding sphere lies wholly outside. Needs no graphics device.
#include <array>
#include <cmath>

#include "engine/core/Types.h"

namespace engine {

class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection) {
        // Each plane is a sum or difference of the matrix's fourth row and another row.
        const auto row = [&](int r) {
            return Vec4(viewProjection[0][r], viewProjection[1][r], viewProjection[2][r], viewProjection[3][r]);
        };
        for (int axis = 0; axis < 3; ++axis) {
            planes_[static_cast<size_t>(axis * 2)] = Normalised(row(3) + row(axis));
            planes_[static_cast<size_t>(axis * 2 + 1)] = Normalised(row(3) - row(axis));
        }
    }

    // False only when the sphere is certainly outside (it may be outside and still answer true
    // near the frustum's corners, which costs a draw but never a missing mesh).
    bool MaySee(const Vec3& centre, float radius) const {
        for (const Vec4& plane : planes_)
            if (plane.x * centre.x + plane.y * centre.y + plane.z * centre.z + plane.w < -radius) return false;
        return true;
    }

private:
    static Vec4 Normalised(const Vec4& plane) {
        const float length = std::sqrt(plane.x * plane.x + plane.y * plane.y + plane.z * plane.z);
        return length > 0 ? plane / length : plane;
    }
    std::array<Vec4, 6> planes_{};
};

}  // namespace engine
