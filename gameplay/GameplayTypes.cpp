#include "gameplay/GameplayTypes.h"

#include "engine/content/TypeRegistration.h"
#include "gameplay/body/PlayerController.h"

namespace TolvarGames::GamePlay {

void RegisterGameplayTypes() {
    engine::RegisterType<Player::PlayerController>("TolvarGames.GamePlay.Player.PlayerController");
}

}  // namespace TolvarGames::GamePlay
