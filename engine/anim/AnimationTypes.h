#pragma once
namespace engine {
// Registers the animation types under their full names ("Engine.Animator", "Engine.AnimationClip",
// "Engine.AnimatorController"). Idempotent.
void RegisterAnimationTypes();
}  // namespace engine
