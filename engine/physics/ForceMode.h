#pragma once
namespace engine {
// How AddForce / AddTorque read their vector:
//   Force          newtons (N·m for torques), integrated over the next step: dv = F / m · dt
//   Acceleration   m/s² regardless of mass (rad/s² regardless of inertia): dv = a · dt
//   Impulse        N·s, applied at once: dv = J / m
//   VelocityChange m/s, applied at once regardless of mass: dv = v
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
}  // namespace engine
