/*
 * Hands the item to the body controller above the collider that touches it, then runs a routine
 * that shrinks the object and destroys it. The canEnter flag closes the trigger after the first
 * hand-over, and the routine handle and the tween id let OnDisable cancel a removal already under
 * way.
 */
#include "gameplay/body/Collectable.h"

#include "audio/vibration/VibrationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "framework/Tolvar.h"
#include "gameplay/body/IBodyController.h"

namespace TolvarGames::GamePlay::Collectables {

void Collectable::OnCreate() {
    // The vibration system buzzes when an item is taken: made with the level's items, not by the
    // first one taken.
    Core::Tolvar::GetSystem<AudioSystems::Vibration::VibrationSystem>();
}

void Collectable::OnEnable() {
    canEnter = true;
    disappearCor = {};
}

void Collectable::OnDisable() {
    StopRoutine(disappearCor);
    // The tween is run by the tween service, so stopping the routine does not end it. The id is
    // the one Disappear sets.
    engine::Engine::Current().Service<engine::TweenEngine>().Kill(engine::TweenId(GetTransform()));
}

void Collectable::OnTriggerEnter(engine::Collider& other) {
    if (!canEnter) return;
    auto* body = other.GetComponentInParent<Player::Body::IBodyController>();
    // A collider with no body controller above it leaves canEnter set, so the item can still be
    // taken.
    if (!body) return;
    body->OnCollectBodyPart(*this);
    canEnter = false;
    if (auto* vibration = Core::Tolvar::GetSystem<AudioSystems::Vibration::VibrationSystem>())
        vibration->TriggerMedium();
    StopRoutine(disappearCor);
    disappearCor = StartRoutine(Disappear());
}

engine::Routine Collectable::Disappear() {
    // Nothing else may touch it while it shrinks.
    if (auto* collider = GetComponent<engine::Collider>()) engine::Destroy(collider);
    co_await engine::NextFrame{};
    engine::TransformTweens::ScaleTo(*GetTransform(), kShrunkScale, disTime).SetId(engine::TweenId(GetTransform()));
    // With the default disTime this waits 0.15 + 0.02 = 0.17 s, so the object outlives the tween
    // on its transform.
    co_await engine::WaitSeconds{disTime + kDestroyMargin};
    engine::Destroy(GetSceneObject());
}

}  // namespace TolvarGames::GamePlay::Collectables
