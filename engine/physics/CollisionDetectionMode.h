#pragma once
namespace engine {
// Discrete tests overlaps at the end of each step only. Continuous sweeps the body's core sphere
// along its motion so that fast bodies do not pass through thin colliders. ContinuousSpeculative
// sweeps as well and also keeps contacts a little ahead of touching, which softens the impact of a
// kinematic body that is driven into others.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousSpeculative };
}  // namespace engine
