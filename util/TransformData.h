/*
 * Stores transform values by copy, so a snapshot stays as taken while the transform moves on. The
 * two larger types each wrap a TransformData and add direction data to it. There are no setters,
 * so a snapshot changes only when a whole one is assigned over it.
 */
#pragma once
// Snapshots of a transform's state: position, rotation and scale, optionally with a ray along its
// forward axis or with its three axes.
#include "engine/core/Types.h"
#include "util/Ray.h"

namespace TolvarGames::Utilities {

// Does not record whether its values are world or local; whoever fills it has to keep track of
// that.
class TransformData {
public:
    TransformData() = default;
    TransformData(const engine::Vec3& position, const engine::Quat& rotation, const engine::Vec3& scale)
        : position(position), rotation(rotation), scale(scale) {}

    const engine::Vec3& Position() const { return position; }
    const engine::Quat& Rotation() const { return rotation; }
    const engine::Vec3& Scale() const { return scale; }

private:
    engine::Vec3 position{0, 0, 0};
    engine::Quat rotation{1, 0, 0, 0};
    // Starts at one, because a zero scale would collapse whatever it is applied to.
    engine::Vec3 scale{1, 1, 1};
};

// A ray passed in ready-made is kept as given and need not start at the stored position; the
// overloads taking a forward vector start it there.
class TransformDataWithDirection {
public:
    TransformDataWithDirection(const TransformData& transformData, const Ray& ray)
        : transformData(transformData), ray(ray) {}
    // Ray normalises the vector, so (0, 0, 5) is kept as (0, 0, 1), while a zero vector stays
    // zero.
    TransformDataWithDirection(const TransformData& transformData, const engine::Vec3& forwardVector)
        : transformData(transformData), ray(transformData.Position(), forwardVector) {}
    TransformDataWithDirection(const engine::Vec3& position, const engine::Quat& rotation,
                               const engine::Vec3& localScale, const Ray& ray)
        : transformData(position, rotation, localScale), ray(ray) {}
    TransformDataWithDirection(const engine::Vec3& position, const engine::Quat& rotation,
                               const engine::Vec3& localScale, const engine::Vec3& forwardVector)
        : transformData(position, rotation, localScale), ray(position, forwardVector) {}

    const TransformData& GetTransformData() const { return transformData; }
    const Ray& GetRay() const { return ray; }

private:
    TransformData transformData;
    Ray ray;
};

// Unlike a ray's direction, the three axes are stored as given, neither normalised nor checked for
// being perpendicular.
class TransformDataWithDirections {
public:
    TransformDataWithDirections(const TransformData& transformData, const engine::Vec3& up,
                                const engine::Vec3& right, const engine::Vec3& forward)
        : transformData(transformData), up(up), right(right), forward(forward) {}
    TransformDataWithDirections(const engine::Vec3& position, const engine::Quat& rotation,
                                const engine::Vec3& localScale, const engine::Vec3& up,
                                const engine::Vec3& right, const engine::Vec3& forward)
        : TransformDataWithDirections(TransformData(position, rotation, localScale), up, right, forward) {}

    const TransformData& GetTransformData() const { return transformData; }
    const engine::Vec3& Up() const { return up; }
    const engine::Vec3& Right() const { return right; }
    const engine::Vec3& Forward() const { return forward; }

private:
    TransformData transformData;
    engine::Vec3 up, right, forward;
};

}  // namespace TolvarGames::Utilities
