#pragma once
namespace engine {
// Registers Engine.Spline, Engine.SplineFollower and Engine.SplineProjector for content.
void RegisterSplineTypes();
}  // namespace engine
