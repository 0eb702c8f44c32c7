#pragma once
// The screen of the initial state: the game's title and the play button.
#include "ui/windows/BaseWindow.h"

namespace TolvarGames::Windows {

class MainMenuWindow final : public BaseWindow {
public:
    static void DeclareFields(engine::FieldSet<MainMenuWindow>& fields) { DeclareWindowFields(fields); }
};

}  // namespace TolvarGames::Windows
