#pragma once
namespace engine {
// Registers the physics components and the physics settings asset under their full names
// ("Engine.Rigidbody", ...). Idempotent.
void RegisterPhysicsTypes();
}  // namespace engine
