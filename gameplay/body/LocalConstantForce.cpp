/*
 * Turns a per-mass push into a force and applies it on every physics step while applyForce is set.
 * The switch is thrown either by the first input event or by SetLocalConstantForce, and the stored
 * force is recomputed from the multiplier at each of those points.
 */
#include "gameplay/body/LocalConstantForce.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace TolvarGames::GamePlay::Player::Physics {

namespace {
// Below this squared length a vector counts as zero.
constexpr float kZeroSquaredLength = 1e-10f;
bool IsZero(const engine::Vec3& v) {
    return glm::dot(v, v) < kZeroSquaredLength;
}
}  // namespace

void LocalConstantForce::OnEnable() {
    auto* follower = engine::FindFirstObjectOfType<Road::PlayerRoadFollower>();
    baseCharacter = follower ? follower->BaseCharacter() : nullptr;
    // Without the base character there are no axes to push along: the force stays off.
    if (!baseCharacter)
        engine::Log::Warning("LocalConstantForce on " + Name() +
                             " finds no base character of a PlayerRoadFollower");
    rb = GetComponent<engine::Rigidbody>();
    if (!rb) engine::Log::Error("LocalConstantForce on " + Name() + " has no rigid body");
    // After each enable the force waits again for a first input or a SetLocalConstantForce call.
    applyForce = false;
    // Scaling by mass gives heavy and light bones the same acceleration: a multiplier of 2 on a
    // mass of 3 gives a force of 6. Without a body, Mass() is 0 and so is the force.
    localConstantForce = localConstantForceMultiplier * Mass();
    Events::EventManager::RegisterHandler(this, &LocalConstantForce::OnFirstInput);
}

void LocalConstantForce::OnDisable() {
    Events::EventManager::UnregisterHandler(this, &LocalConstantForce::OnFirstInput);
}

void LocalConstantForce::OnFirstInput(const Events::FirstInputEvent&) {
    if (IsZero(localConstantForceMultiplier)) return;
    applyForce = true;
    localConstantForce = localConstantForceMultiplier * Mass();
}

void LocalConstantForce::SetLocalConstantForce(const engine::Vec3& value) {
    // A non-zero value starts the push even before the first input.
    applyForce = !IsZero(value);
    localConstantForceMultiplier = value;
    localConstantForce = value * Mass();
}

void LocalConstantForce::OnPhysicsStep() {
    if (!applyForce) return;
    engine::Rigidbody* body = rb.Get();
    engine::Transform* base = baseCharacter.Get();
    if (!body || !base) return;  // no body to push, or no road player whose axes to push along
    // The axes are read anew on each step, so the push turns with the base character.
    const engine::Vec3 force = base->Right() * localConstantForce.x + base->Up() * localConstantForce.y +
                               base->Forward() * localConstantForce.z;
    body->AddForce(force, engine::ForceMode::Force);
}

}  // namespace TolvarGames::GamePlay::Player::Physics
