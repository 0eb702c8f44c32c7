#include "gameplay/body/obstacles/PitWater.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/body/obstacles/EffectAt.h"

namespace TolvarGames::GamePlay::Obstacles {

float PitWater::SurfaceHeight() const {
    return GetTransform()->Position().y;
}

void PitWater::OnTriggerStay(engine::Collider& other) {
    engine::Rigidbody* body = other.AttachedRigidbody();
    if (!body || body->IsKinematic()) return;
    const auto* player = other.GetComponentInParent<Player::PlayerController>();
    if (!player || !player->HasEnded()) return;

    const engine::Vec3 position = body->Position();
    const float depth = SurfaceHeight() - position.y;
    if (depth <= 0) return;
    if (!splashed_) {
        splashed_ = true;
        if (splash) PlayEffectAt(*splash, engine::Vec3(position.x, SurfaceHeight(), position.z));
    }
    // Lift that matches gravity at floatDepth and grows with the depth (capped, so that a body
    // dropped from high up is caught, not flung), and a damping that lets it bob once and settle.
    const float gravity = glm::length(engine::PhysicsWorld::Get().Gravity());
    const float lift = gravity * std::min(depth / floatDepth, 2.0f);
    const float vertical = body->Velocity().y;
    body->AddForce(engine::Vec3(0, lift - damping * vertical, 0), engine::ForceMode::Acceleration);
}

}  // namespace TolvarGames::GamePlay::Obstacles
