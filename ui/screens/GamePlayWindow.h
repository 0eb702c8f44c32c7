#pragma once
// The screen of the playing state: the level's number and how much of the road is behind.
#include "ui/windows/BaseWindow.h"

namespace TolvarGames::Windows {

class GamePlayWindow final : public BaseWindow {
public:
    static void DeclareFields(engine::FieldSet<GamePlayWindow>& fields) { DeclareWindowFields(fields); }
};

}  // namespace TolvarGames::Windows
