/*
 * Reads a transform's current values into snapshots. Three base readers choose the space and the
 * scale, and the variants with directions call one of them and append the axes. A change to a base
 * reader therefore reaches its variants too.
 */
#include "util/TransformExtentions.h"

namespace TolvarGames::Utilities {

// World position and rotation go with the local scale: a child of local scale 1 under a parent
// scaled by 2 is recorded with 1.
TransformData TransformExtentions::GetTransformData(const engine::Transform& t) {
    return {t.Position(), t.Rotation(), t.LocalScale()};
}
TransformData TransformExtentions::GetLocalTransformData(const engine::Transform& t) {
    return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}
TransformData TransformExtentions::GetTransformDataWithLossyScale(const engine::Transform& t) {
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

// The vector overload is chosen here, so the ray starts at the snapshot's position.
TransformDataWithDirection TransformExtentions::GetTransformDataWithDirection(const engine::Transform& t) {
    return {GetTransformData(t), t.Forward()};
}
TransformDataWithDirection TransformExtentions::GetLocalTransformDataWithDirection(
    const engine::Transform& t) {
    return {GetLocalTransformData(t), t.Forward()};
}
TransformDataWithDirection TransformExtentions::GetTransformDataWithDirectionAndLossyScale(
    const engine::Transform& t) {
    return {GetTransformDataWithLossyScale(t), t.Forward()};
}

// The order up, right, forward must match the constructor; all three share one type, so a swap
// would still compile.
TransformDataWithDirections TransformExtentions::GetTransformDataWithDirections(const engine::Transform& t) {
    return {GetTransformData(t), t.Up(), t.Right(), t.Forward()};
}
TransformDataWithDirections TransformExtentions::GetLocalTransformDataWithDirections(
    const engine::Transform& t) {
    return {GetLocalTransformData(t), t.Up(), t.Right(), t.Forward()};
}
TransformDataWithDirections TransformExtentions::GetTransformDataWithDirectionsAndLossyScale(
    const engine::Transform& t) {
    return {GetTransformDataWithLossyScale(t), t.Up(), t.Right(), t.Forward()};
}

}  // namespace TolvarGames::Utilities
