#pragma once

namespace TolvarGames::Windows {

// Registers the window, screen and tutorial types for content, gives the loading code its cover
// and the game states their screens.
void RegisterWindowTypes();

}  // namespace TolvarGames::Windows
