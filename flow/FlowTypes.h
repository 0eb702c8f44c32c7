#pragma once
namespace TolvarGames::GameStates {
// Registers the game states, the game state system and the level types under their full names.
// Idempotent; registers the framework's types too.
void RegisterFlowTypes();
}  // namespace TolvarGames::GameStates
