/*
 * Hands the win effect's template and the requested pose to the inherited Spawn and returns its
 * result unchanged.
 */
#include "gameplay/body/pools/WinFXPoolController.h"

namespace TolvarGames::GamePlay::Pools {

engine::ParticleEffect* WinFXPoolController::SetWinFx(engine::Vec3 position, engine::Quat rotation) {
    return Spawn(winFXPrefab, position, rotation);
}

}  // namespace TolvarGames::GamePlay::Pools
