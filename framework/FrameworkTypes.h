#pragma once
namespace TolvarGames::Core {
// Registers the framework's systems and data assets under their full names. Idempotent.
void RegisterFrameworkTypes();
}  // namespace TolvarGames::Core
