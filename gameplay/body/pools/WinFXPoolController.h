#pragma once
// The pool controller of the win effect: SetWinFx spawns `winFXPrefab` at a world pose and returns
// the spawned effect (the particle effect on its root). Nothing in the game calls it on its own; WinFXOnPlayerWin does
// where the player wins.
//   {"type": "TolvarGames.GamePlay.Pools.WinFXPoolController", "fields": {"winFXPrefab": "fx/WinFX.json"}}
#include <memory>

#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/fx/ParticleEffect.h"
#include "gameplay/body/pools/BaseInGamePoolController.h"

namespace TolvarGames::GamePlay::Pools {

class WinFXPoolController : public BaseInGamePoolController<engine::ParticleEffect> {
public:
    engine::ParticleEffect* SetWinFx(engine::Vec3 position, engine::Quat rotation);

    static void DeclareFields(engine::FieldSet<WinFXPoolController>& fields) {
        fields.Required("winFXPrefab", &WinFXPoolController::winFXPrefab);
    }

    std::shared_ptr<engine::Template> winFXPrefab;
};

}  // namespace TolvarGames::GamePlay::Pools
