#pragma once
// What every pop-up shares: its first child is the contents panel, the first button on the root or
// among its active descendants is the background that closes it, and once it has disappeared it
// destroys itself at the end of that frame. So a pop-up lives for one showing; the next one is a
// fresh instance.
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "ui/popups/IPopUp.h"
#include "ui/windows/BaseWindow.h"

namespace TolvarGames::Windows::PopUp {

class BasePopUp : public BaseWindow, public IPopUp {
public:
    // Looked up on first use and kept.
    engine::RectTransform* contentsRectTransform();
    engine::Graphic* backgroundGraphic();
    engine::Button* backgroundButton();

    void OnBackgroundTap() override;

    // The end-of-frame self-destruction, while it is pending.
    engine::RoutineHandle destroyRoutine;

protected:
    void Initialize() override;
    void OnDisappearingComplete() override;

private:
    engine::Routine DestroyAtEndOfFrame();

    engine::Ref<engine::RectTransform> _contentsRectTransform;
    engine::Ref<engine::Graphic> _backGroundGraphic;
    engine::Ref<engine::Button> _backgroundButton;
};

}  // namespace TolvarGames::Windows::PopUp
