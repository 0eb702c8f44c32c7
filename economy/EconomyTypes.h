#pragma once

namespace TolvarGames::Economy {

// Registers the currency and score types under their full names.
void RegisterEconomyTypes();

}  // namespace TolvarGames::Economy
