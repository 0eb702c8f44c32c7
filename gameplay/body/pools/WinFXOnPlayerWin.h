#pragma once
// Plays the win effect where the player wins: once the level's player has won, it asks the win
// effect's pool controller (the authored one, else the one the GamePlayPoolSystem knows) for one
// effect at the player's base character, moved by `offset` in the player's own frame and turned as
// the player faces. Once per player; a player placed anew (the next level) gets its own.
//   {"type": "TolvarGames.GamePlay.Pools.WinFXOnPlayerWin", "fields": {"offset": [0, 1, 0]}}
// Lives in the game scene next to the pool controller; the player arrives with the level, later.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/body/pools/WinFXPoolController.h"

namespace TolvarGames::GamePlay::Player {
class PlayerController;
}

namespace TolvarGames::GamePlay::Pools {

class WinFXOnPlayerWin : public engine::Component {
public:
    void OnUpdate() override;

    static void DeclareFields(engine::FieldSet<WinFXOnPlayerWin>& fields) {
        fields.Optional("poolController", &WinFXOnPlayerWin::poolController)
            .Optional("offset", &WinFXOnPlayerWin::offset);
    }

    engine::Ref<WinFXPoolController> poolController;
    engine::Vec3 offset{0, 0, 0};

private:
    WinFXPoolController* PoolController();

    engine::Ref<Player::PlayerController> player_;
    bool played_ = false;
};

}  // namespace TolvarGames::GamePlay::Pools
