#pragma once
#include "ui/windows/IWindow.h"

namespace TolvarGames::Windows::Tutorial {

// A window that shows an animated hand until the player touches it.
class IHandTutorial : public virtual IWindow {};

}  // namespace TolvarGames::Windows::Tutorial
