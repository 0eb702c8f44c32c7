#pragma once
// A window with an animated hand that loops until the player touches it; the touch takes it away
// and starts the game. It fades in (0.15 s) once it has appeared and fades out once it has
// disappeared, then goes back to its pool. Every tween of a tutorial is registered under its hand's
// transform, so that all of them stop at once.
//
// Only a touch while it is visible counts: one during its appearing, or once it is going, does
// nothing. The touch lands on any graphic of the tutorial, normally a full-area touch surface on
// its root, and is then passed on to what lies under the tutorial, so that the touch that starts
// the game also steers.
#include "engine/content/Fields.h"
#include "engine/pool/IPoolable.h"
#include "engine/tween/Ease.h"
#include "engine/tween/EaseNames.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "ui/tutorials/IHandTutorial.h"
#include "ui/windows/BaseWindow.h"

namespace TolvarGames::Windows::Tutorial {

class BaseHandTutorial : public BaseWindow,
                         public IHandTutorial,
                         public engine::IPoolable,
                         public engine::IPointerDownHandler {
public:
    static constexpr float kFadeSeconds = 0.15f;

    float Duration() const { return duration; }
    float DelayBetweenLoops() const { return delayBetweenLoops; }
    engine::Ease Ease() const { return ease; }

    void OnSpawned() override;
    void OnDespawned() override;
    void OnPointerDown(engine::PointerEventData& data) override;

    template <class T>
    static void DeclareTutorialFields(engine::FieldSet<T>& fields) {
        DeclareWindowFields(fields);
        fields.Required("handImage", &BaseHandTutorial::handImage)
            .Required("handRectTransform", &BaseHandTutorial::handRectTransform)
            .Optional("textRectTransform", &BaseHandTutorial::textRectTransform)
            .Optional("text", &BaseHandTutorial::text)
            .Optional("duration", &BaseHandTutorial::duration)
            .Optional("delayBetweenLoops", &BaseHandTutorial::delayBetweenLoops)
            .Optional("ease", &BaseHandTutorial::ease);
    }

    engine::Ref<engine::Image> handImage;
    engine::Ref<engine::RectTransform> handRectTransform;
    engine::Ref<engine::RectTransform> textRectTransform;  // layout only
    engine::Ref<engine::Text> text;                        // layout only
    float duration = 1;
    float delayBetweenLoops = 0.5f;
    engine::Ease ease = engine::Ease::InOutSine;

protected:
    void Initialize() override;
    void OnAppearingComplete() override;
    void OnDisappearingComplete() override;

    virtual void SetDefaults();
    // Starts a loop of the hand, after delayBetweenLoops when `delay` is set.
    virtual void PlayAnimation(bool isFirst, bool delay);
    virtual void PlayTutorialAnimation(bool isFirst) = 0;

    engine::TweenId HandTweens() const { return engine::TweenId(handRectTransform.Get()); }
    void StopHandTweens();
    static engine::TweenEngine& Tweens();

private:
    engine::Routine StartLoop(bool isFirst, bool delay);
};

}  // namespace TolvarGames::Windows::Tutorial
