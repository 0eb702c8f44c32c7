/*
 * Turns input and the gap between the two characters into a sideways offset, a follow speed and a
 * new pose for the base character. Start measures the offsets once in the road frame; each Step
 * then updates them and writes the pose from them, so Start has to come before the first Step on a
 * new frame. Input gathered between steps is spent by the next one.
 */
#include "gameplay/road/RoadSteering.h"

#include <algorithm>
#include <cmath>

namespace TolvarGames::GamePlay::Road {

namespace {
// Clamping t means a factor above 1 lands on b and never overshoots it.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// 0 up to `slowDown`, rising linearly to 1 at `stop`. A zero-width band switches at once.
float RampBetween(float value, float slowDown, float stop) {
    // With slowDown 1 and stop 3, a value of 2 gives 1 / 2 = 0.5. Returning early for an empty
    // band also avoids dividing by zero.
    const float band = stop - slowDown;
    if (band <= 0) return value >= stop ? 1.0f : 0.0f;
    return std::clamp(value - slowDown, 0.0f, band) / band;
}
}  // namespace

float RoadSteering::ForwardLag(const engine::Transform& roadFrame, const engine::Transform& physicalCharacter,
                              const engine::Transform& baseCharacter) {
    return roadFrame.InverseTransformPoint(baseCharacter.Position()).z -
           roadFrame.InverseTransformPoint(physicalCharacter.Position()).z;
}

// Leaves lateralAddition alone, so input still pending at a hand-over counts in the next Step. The
// local height is dropped: Step puts the character at the frame's own height.
void RoadSteering::Start(const engine::Transform& roadFrame, const engine::Transform& baseCharacter) {
    const engine::Vec3 local = roadFrame.InverseTransformPoint(baseCharacter.Position());
    currentOffset = local.x;
    currentZOffset = local.z;
}

void RoadSteering::Step(const Parameters& parameters, const PlayerRoadFollower& player,
                        engine::SplineFollower& marker, const engine::Transform& physicalCharacter,
                        engine::Transform& baseCharacter) {
    const engine::Transform& frame = *marker.GetTransform();
    const engine::Vec3 physical = frame.InverseTransformPoint(physicalCharacter.Position());
    const engine::Vec3 base = frame.InverseTransformPoint(baseCharacter.Position());

    currentOffset += Lerp(0, physical.x - base.x, kLateralPull) + lateralAddition;
    const float lateralDamping =
        RampBetween(std::fabs(base.x - physical.x), player.lateralMovementSlowDownTreshold(),
                    player.lateralMovementStopTreshold());
    // The full input was added above, so this takes back the damped share: input 0.5 at damping
    // 0.4 leaves 0.3.
    currentOffset -= Lerp(0, lateralAddition, lateralDamping);
    lateralAddition = 0;
    // std::clamp needs low <= high; the min keeps that true even for a reversed pair, which then
    // pins the offset to y.
    currentOffset =
        std::clamp(currentOffset, std::min(parameters.leftRightOffset.x, parameters.leftRightOffset.y),
                   parameters.leftRightOffset.y);

    const float lag = ForwardLag(frame, physicalCharacter, baseCharacter);
    const float slowing =
        RampBetween(lag, player.forwardMovementSlowDownTreshold(), player.forwardMovementStopTreshold());
    marker.SetFollowSpeed((1 - slowing) * parameters.forwardSpeed);

    baseCharacter.SetPositionAndRotation(
        frame.Position() + frame.Right() * currentOffset + frame.Forward() * currentZOffset,
        frame.Rotation());
    // Decays only after the pose is written, so the first step after Start still uses the measured
    // offset in full.
    currentZOffset = Lerp(currentZOffset, 0, parameters.forwardOffsetDecay);
}

}  // namespace TolvarGames::GamePlay::Road
