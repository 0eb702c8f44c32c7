#pragma once
// A window that opens over the screens, inside the main canvas's safe area, and closes when the
// player taps its background.
#include "ui/windows/IWindow.h"

namespace TolvarGames::Windows::PopUp {

class IPopUp : public virtual IWindow {
public:
    virtual void OnBackgroundTap() = 0;
};

}  // namespace TolvarGames::Windows::PopUp
