#pragma once
// How a player's run ended, as the sequence that ended it records it: still running, won, or failed
// on the monkey bars, on the stairs, at a head obstacle or in lava.
namespace TolvarGames::GamePlay::Player {

enum class PlayerEnding { Running, Won, Bars, Stairs, Head, Lava };

}  // namespace TolvarGames::GamePlay::Player
