#pragma once
// Plays an effect placed in an obstacle's content where something happened to the body: the effect's
// object moves there and every particle effect of it and its children starts a cycle (their
// particles live in world space, so moving the effect again later leaves them where they were born).
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"

namespace TolvarGames::GamePlay::Obstacles {

inline void PlayEffectAt(engine::ParticleEffect& effect, engine::Vec3 position) {
    effect.GetTransform()->SetPosition(position);
    // Walked in place rather than gathered into a list: a hit in the middle of a run allocates nothing.
    effect.GetSceneObject()->ForEachInHierarchy(
        [](engine::SceneObject& object) {
            for (size_t i = 0; i < object.ComponentCount(); ++i)
                if (auto* part = dynamic_cast<engine::ParticleEffect*>(object.GetComponentAt(i)))
                    part->Play();
        },
        false);
}

}  // namespace TolvarGames::GamePlay::Obstacles
