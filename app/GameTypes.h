#pragma once
namespace puffrun {
// Registers every component, system, state and data-asset type of the game, so that content files
// can name them. Idempotent.
void RegisterGameTypes();
}  // namespace puffrun
