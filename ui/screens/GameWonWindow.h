#pragma once
// The screen of the won state: a smiling face panel that wobbles as the screen comes up, the level
// completed and the button to the next level.
//   {"type": "TolvarGames.Windows.GameWonWindow", "fields": {"smileRectTransform": "SafeArea/Smile"}}
#include "ui/windows/BaseWindow.h"

namespace TolvarGames::Windows {

class GameWonWindow final : public BaseWindow {
public:
    static void DeclareFields(engine::FieldSet<GameWonWindow>& fields) {
        DeclareWindowFields(fields);
        fields.Optional("smileRectTransform", &GameWonWindow::smileRectTransform);
    }

    engine::Ref<engine::RectTransform> smileRectTransform;

protected:
    engine::Routine AppearProgress() override;
};

}  // namespace TolvarGames::Windows
