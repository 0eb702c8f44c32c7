/*
 * Relays stair, bar and input calls to the animation handler and body controller looked up on
 * enable, and runs the sequences that end a run. Each ending first passes BeginEnding, which
 * accepts one per enable and turns later ones away before they have any effect. An accepted ending
 * stops road following and reports a win or a failure to the game state system; only the stair
 * failure spreads its steps over a routine.
 */
#include "gameplay/body/PlayerController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "framework/events/EventManager.h"
#include "gameplay/body/BaseCharacterAnimationHandler.h"
#include "gameplay/body/BodyController.h"
#include "gameplay/body/CharacterJointHelper.h"
#include "gameplay/body/ILevelCamera.h"
#include "gameplay/body/LocalConstantForce.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace TolvarGames::GamePlay::Player {

using Events::EventManager;

void PlayerController::OnEnable() {
    isAlive = true;
    // Clearing the ending here lets a re-enabled player record a new one.
    ending_ = PlayerEnding::Running;
    endingSeconds_ = 0;
    roadFollower = GetComponent<Road::PlayerRoadFollower>();
    animationHandler = GetComponentInChildren<BaseCharacterAnimationHandler>();
    bodyController = GetComponentInChildren<Body::BodyController>();
    EventManager::RegisterHandler(this, &PlayerController::OnFirstInput);
}

void PlayerController::OnDisable() {
    EventManager::UnregisterHandler(this, &PlayerController::OnFirstInput);
}

void PlayerController::OnFirstInput(const Events::FirstInputEvent&) {
    if (animationHandler) animationHandler->StartRunning();
}

void PlayerController::OnGameStart() {
    // The first touch starts the same animation, so StartRunning can be called twice in one run.
    if (animationHandler) animationHandler->StartRunning();
}

// ---- Stairs -------------------------------------------------------------------------------------

void PlayerController::OnEnterStairs() {
    if (animationHandler) animationHandler->StartStairMovement();
    if (bodyController) bodyController->OnEnterStairs();
}

void PlayerController::OnExitStairs() {
    if (animationHandler) animationHandler->StopStairMovement();
    if (bodyController) bodyController->OnExitStair();
}

void PlayerController::OnLeftLegStairMovement() {
    if (animationHandler) animationHandler->StartLeftLegStairMovement();
}

void PlayerController::OnRightLegStairMovement() {
    if (animationHandler) animationHandler->StartRightLegStairMovement();
}

void PlayerController::OnFailStair() {
    if (!BeginEnding(PlayerEnding::Stairs)) return;
    isAlive = false;
    StopRoadFollowing();
    if (animationHandler) animationHandler->OnFailStairMovement();
    // The constant forces stop at once, though the body turns into a ragdoll only when the routine
    // below gets there, a second later.
    SilenceConstantForces();
    StopRoutine(stairFailCor_);
    stairFailCor_ = StartRoutine(StairFailCor());
}

engine::Routine PlayerController::StairFailCor() {
    // The road is left 0.75 s after the failure and the ragdoll follows at 0.75 + 0.25 = 1 s. The
    // game state system hears of the failure only then, while HasEnded is true from the start.
    co_await engine::WaitSeconds{kStairFailExitDelay};
    EventManager::Send(Events::ExitRoadEvent::Create());
    co_await engine::WaitSeconds{kStairFailRagdollDelay};
    // Following has to end before the push below, or the bones would still be pulled toward their
    // animated targets.
    RagdollBody();
    // The buckled body tips back and tumbles down the steps rather than folding up where it stood.
    if (bodyController) bodyController->KnockBack(kStairFallPush, kStairFallLift, 0);
    FailGame();
}

// ---- Monkey bars --------------------------------------------------------------------------------

void PlayerController::OnEnterBars() {
    if (animationHandler) animationHandler->StartBarMovement();
    if (bodyController) bodyController->OnEnterBars();
}

void PlayerController::OnExitBars() {
    if (animationHandler) animationHandler->StopBarMovement();
    if (bodyController) bodyController->OnExitBars();
}

void PlayerController::OnLeftHandBarMovement() {
    if (animationHandler) animationHandler->StartLeftHandBarMovement();
}

void PlayerController::OnRightHandBarMovement() {
    if (animationHandler) animationHandler->StartRightHandBarMovement();
}

void PlayerController::OnFailBar() {
    if (!BeginEnding(PlayerEnding::Bars)) return;
    isAlive = false;
    StopRoadFollowing();
    if (animationHandler) animationHandler->OnFailBarMovement();
    // Unlike the stair failure, this one leaves the road and reports the failure within the same
    // call, and it never makes the body a ragdoll.
    EventManager::Send(Events::ExitRoadEvent::Create());
    // The base character drops straight down under gravity; the body rides on it in direct following.
    if (roadFollower && roadFollower->BaseCharacter()) {
        engine::SceneObject* base = roadFollower->BaseCharacter()->GetSceneObject();
        base->AddComponent<engine::CapsuleCollider>();
        auto* body = base->AddComponent<engine::Rigidbody>();
        body->SetDrag(1);
        // With X, Z and all rotation frozen, only vertical movement is left.
        body->SetConstraints(engine::kFreezePositionX | engine::kFreezePositionZ | engine::kFreezeRotation);
    }
    if (auto* camera = engine::FindFirstObjectOfType<ILevelCamera>()) camera->SetToDefault();
    FailGame();
}

// ---- Ragdoll failure and win --------------------------------------------------------------------

void PlayerController::OnBaseBallFail() {
    if (BeginEnding(PlayerEnding::Head)) RagdollFail();
}

void PlayerController::OnLavaFail() {
    if (BeginEnding(PlayerEnding::Lava)) RagdollFail();
}

// Shared by the head and lava endings. It leaves isAlive true, so HasEnded is what tells that the
// run is over.
void PlayerController::RagdollFail() {
    StopRoadFollowing();
    SilenceConstantForces();
    RagdollBody();
    FailGame();
}

void PlayerController::OnGameWon() {
    if (!BeginEnding(PlayerEnding::Won)) return;
    // The bones keep following their targets after a win, so the body can still show the win
    // animation.
    if (auto* states = Core::Tolvar::GetSystem<GameStates::GameStateSystem>()) states->WinGame();
    if (animationHandler) animationHandler->OnWinGame();
    StopRoadFollowing();
}

bool PlayerController::BeginEnding(PlayerEnding ending) {
    // If lava is touched after a win, ending_ is already Won: the call returns false, and both the
    // ending and its time stay those of the win.
    if (HasEnded()) return false;
    ending_ = ending;
    endingSeconds_ = engine::Time::Get().GameTime();
    return true;
}

void PlayerController::StopRoadFollowing() {
    // Only the flag is cleared; OnFailBar still asks the follower for its base character
    // afterwards.
    if (roadFollower) roadFollower->follow = false;
}

void PlayerController::SilenceConstantForces() {
    // The search is by type and not limited to this object's children, so it reaches each constant
    // force it finds, whoever owns it.
    for (auto* force : engine::FindObjectsOfType<Physics::LocalConstantForce>()) force->SetEnabled(false);
}

void PlayerController::RagdollBody() {
    for (auto* follower : engine::FindObjectsOfType<Physics::PhysicallyTargetFollowing>()) follower->TurnIntoRagdoll();
    // This only starts the easing: 40 steps two physics steps apart take about 80 physics steps,
    // so the joints are still tightening from loose when FailGame runs.
    for (auto* joint : engine::FindObjectsOfType<Physics::CharacterJointHelper>()) joint->SetRagdollLimits();
}

void PlayerController::FailGame() {
    if (auto* states = Core::Tolvar::GetSystem<GameStates::GameStateSystem>()) states->FailGame();
}

}  // namespace TolvarGames::GamePlay::Player
