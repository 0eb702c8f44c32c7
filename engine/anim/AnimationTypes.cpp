/*
 * Makes the clip, controller and animator types known by name; the controller goes through its own
 * Register function instead of RegisterType.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/TypeRegistration.h"

namespace engine {

void RegisterAnimationTypes() {
    RegisterType<AnimationClip>("Engine.AnimationClip");
    AnimatorController::Register("Engine.AnimatorController");
    RegisterType<Animator>("Engine.Animator");
}

}  // namespace engine
