/*
 * Polls for a win on each update instead of listening for an event. It finds the player, waits
 * until the ending is Won, then asks the pool controller for one effect.
 */
#include "gameplay/body/pools/WinFXOnPlayerWin.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace TolvarGames::GamePlay::Pools {

WinFXPoolController* WinFXOnPlayerWin::PoolController() {
    if (poolController) return poolController.Get();
    auto* system = Core::Tolvar::FindSystem<GamePlayPoolSystem>();
    return system ? system->GetPoolManager<WinFXPoolController>() : nullptr;
}

void WinFXOnPlayerWin::OnUpdate() {
    // The reference is empty before the first search and again once the player is destroyed, so
    // this branch also picks up the next level's player and rearms the effect.
    if (!player_) {
        player_ = engine::FindFirstObjectOfType<Player::PlayerController>();
        played_ = false;
        if (!player_) return;
    }
    Player::PlayerController* player = player_.Get();
    if (played_ || player->Ending() != Player::PlayerEnding::Won) return;
    // Set before the pool lookup, so a missing controller logs one warning per player and not one
    // per update.
    played_ = true;
    const engine::Transform* base = player->roadFollower ? player->roadFollower->BaseCharacter() : nullptr;
    const engine::Transform& where = base ? *base : *player->GetTransform();
    WinFXPoolController* pool = PoolController();
    if (!pool) {
        engine::Log::Warning("WinFXOnPlayerWin on " + Name() + ": no WinFXPoolController to play the win effect");
        return;
    }
    // Rotating the offset keeps it in the player's frame: (0, 1, 0) on an upright player is one
    // unit up, whichever way it faces.
    pool->SetWinFx(where.Position() + where.Rotation() * offset, where.Rotation());
}

}  // namespace TolvarGames::GamePlay::Pools
