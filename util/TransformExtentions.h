#pragma once
// Snapshots of a transform. "Directions" are always the transform's axes in world space, also in the
// local variants; "lossy" scale is the world scale, otherwise the local scale is taken.
#include "engine/core/Transform.h"
#include "util/TransformData.h"

namespace TolvarGames::Utilities {

class TransformExtentions {
public:
    static TransformData GetTransformData(const engine::Transform& t);
    static TransformData GetLocalTransformData(const engine::Transform& t);
    static TransformData GetTransformDataWithLossyScale(const engine::Transform& t);

    static TransformDataWithDirection GetTransformDataWithDirection(const engine::Transform& t);
    static TransformDataWithDirection GetLocalTransformDataWithDirection(const engine::Transform& t);
    static TransformDataWithDirection GetTransformDataWithDirectionAndLossyScale(const engine::Transform& t);

    static TransformDataWithDirections GetTransformDataWithDirections(const engine::Transform& t);
    static TransformDataWithDirections GetLocalTransformDataWithDirections(const engine::Transform& t);
    static TransformDataWithDirections GetTransformDataWithDirectionsAndLossyScale(
        const engine::Transform& t);
};

}  // namespace TolvarGames::Utilities
