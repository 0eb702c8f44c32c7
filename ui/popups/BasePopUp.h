#pragma once
// What every pop-up shares: its first child is the contents panel, the first button on the root or
// among its active descendants is the background that closes it, and once it has disappeared it
// destroys itself at the end of that frame. So a pop-up lives for one showing; the next one is a
// fresh instance.
//
// A pop-up that `pausesGame` stops game time (time scale 0) from the moment it starts to appear
// until it has gone (or is destroyed), then gives back the scale it found: nothing runs on under it.
// Its tweens and waits must then run in real time. An optional `closeButton` closes it like a tap on
// the background, for players who do not know that the background closes it.
#include <optional>

#include "engine/content/Fields.h"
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

    template <class T>
    static void DeclarePopUpFields(engine::FieldSet<T>& fields) {
        DeclareWindowFields(fields);
        fields.Optional("pausesGame", &BasePopUp::pausesGame).Optional("closeButton", &BasePopUp::closeButton);
    }

    bool pausesGame = false;
    engine::Ref<engine::Button> closeButton;
    // Whether this pop-up holds game time stopped now.
    bool IsPausingGame() const { return scaleBeforePause_.has_value(); }

    // The end-of-frame self-destruction, while it is pending.
    engine::RoutineHandle destroyRoutine;

    void OnDestroy() override;

protected:
    void Initialize() override;
    void OnPreAppear() override;
    void OnDisappearingComplete() override;

private:
    engine::Routine DestroyAtEndOfFrame();
    void ResumeGameTime();

    std::optional<float> scaleBeforePause_;

    engine::Ref<engine::RectTransform> _contentsRectTransform;
    engine::Ref<engine::Graphic> _backGroundGraphic;
    engine::Ref<engine::Button> _backgroundButton;
};

}  // namespace TolvarGames::Windows::PopUp
