#pragma once
// The screen of the failed state: a sad face panel that wobbles as the screen comes up, and the
// button to try the level again.
//   {"type": "TolvarGames.Windows.GameFailedWindow", "fields": {"sadPanelRectTransform": "SafeArea/Sad"}}
#include "ui/windows/BaseWindow.h"

namespace TolvarGames::Windows {

class GameFailedWindow final : public BaseWindow {
public:
    static void DeclareFields(engine::FieldSet<GameFailedWindow>& fields) {
        DeclareWindowFields(fields);
        fields.Optional("sadPanelRectTransform", &GameFailedWindow::sadPanelRectTransform);
    }

    engine::Ref<engine::RectTransform> sadPanelRectTransform;

protected:
    engine::Routine AppearProgress() override;
};

}  // namespace TolvarGames::Windows
