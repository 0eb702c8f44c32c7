/*
 * Passes the trigger's limit type on to every CharacterJointHelper the object search returns, not
 * only to the bone that came in.
 */
#include "gameplay/body/JointLimitTrigger.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "gameplay/body/CharacterJointHelper.h"
#include "gameplay/body/PlayerController.h"

namespace TolvarGames::GamePlay::Player::Physics {

void JointLimitTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!canEnter || !other.GetComponentInParent<PlayerController>()) return;
    for (CharacterJointHelper* helper : engine::FindObjectsOfType<CharacterJointHelper>()) {
        switch (limitType) {
            case LimitType::free:
                // Loose limits are set in one go, while the other two cases start a routine that
                // eases over 40 steps.
                helper->SetJointsLimitless();
                break;
            case LimitType::limited:
                helper->SetLimits();
                break;
            default:  // ragdoll, and any value content should not hold
                helper->SetRagdollLimits();
                break;
        }
    }
}

}  // namespace TolvarGames::GamePlay::Player::Physics
