#pragma once
namespace TolvarGames::GamePlay {
// Registers the road and body types for content. Idempotent.
void RegisterGameplayTypes();
}  // namespace TolvarGames::GamePlay
