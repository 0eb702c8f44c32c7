#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "ui/tutorials/EightSlideHandTutorial.h"
#include "ui/tutorials/SwipeHandTutorial.h"
#include "ui/tutorials/TapHandTutorial.h"

namespace TolvarGames::Windows::Tutorial {

using engine::TransformTweens;
using engine::UiTweens;

void TapHandTutorial::SetDefaults() {
    BaseHandTutorial::SetDefaults();
    if (tapRectTransform) tapRectTransform->SetLocalScale(engine::Vec3(0));
}

// One loop on one timeline: the pause (later loops), the hand fading in, pressing down, the ring
// fading in as the press ends, the hand lifting while the ring grows, the ring fading once grown,
// the hand fading out. The first loop hands over to a later one, which then repeats as it is, so
// the endless loop builds its tweens once.
void TapHandTutorial::PlayTutorialAnimation(bool isFirst) {
    StopHandTweens();
    if (tapRectTransform) tapRectTransform->SetLocalScale(engine::Vec3(0));
    if (!handImage || !handRectTransform || !tapImage || !tapRectTransform) return;
    engine::Transform& hand = *handRectTransform->GetTransform();
    engine::Transform& ring = *tapRectTransform->GetTransform();

    engine::Sequence& loop = Tweens().NewSequence();
    loop.SetId(HandTweens()).SetTarget(this);  // ends quietly with the tutorial
    const float shown = isFirst ? 0 : delayBetweenLoops;
    if (!isFirst) loop.Insert(0, UiTweens::AnchorPosTo(*RectTransform(), engine::Vec2(0, 0), delayBetweenLoops));
    loop.Insert(shown, UiTweens::FadeTo(*handImage, 1, kFadeSeconds));
    const float pressed = shown + kFadeSeconds + duration;
    loop.Insert(shown + kFadeSeconds, TransformTweens::ScaleTo(hand, 0.8f, duration).SetEase(ease));
    loop.Insert(pressed, UiTweens::FadeTo(*tapImage, 1, kFadeSeconds));
    loop.Insert(pressed, TransformTweens::ScaleTo(hand, 1, duration).SetEase(ease));
    loop.Insert(pressed, TransformTweens::ScaleTo(ring, 1, duration * 0.8f).SetEase(ease));
    loop.Insert(pressed + duration * 0.8f, UiTweens::FadeTo(*tapImage, 0, 0.25f));
    loop.Insert(pressed + duration, UiTweens::FadeTo(*handImage, 0, 0.25f));
    if (isFirst)
        loop.OnComplete([this] { PlayTutorialAnimation(false); });
    else
        loop.SetLoops(-1);
}

void SwipeHandTutorial::SetDefaults() {
    BaseHandTutorial::SetDefaults();
    if (handRectTransform) handRectTransform->SetAnchoredPosition(engine::Vec2(0, 0));
}

void SwipeHandTutorial::PlayTutorialAnimation(bool isFirst) {
    StopHandTweens();
    if (!handImage || !handRectTransform) return;
    engine::RectTransform& hand = *handRectTransform;

    engine::Sequence& loop = Tweens().NewSequence();
    loop.SetId(HandTweens()).SetTarget(this);  // ends quietly with the tutorial
    if (isFirst) {
        hand.SetAnchoredPosition(engine::Vec2(0, 0));
        loop.Append(UiTweens::FadeTo(*handImage, 1, kFadeSeconds));
        loop.Join(UiTweens::AnchorPosTo(hand, rightTo, duration * 0.5f).SetEase(ease));
    } else {
        loop.Append(UiTweens::AnchorPosTo(hand, rightTo, duration).SetEase(ease));
    }
    loop.Append(UiTweens::AnchorPosTo(hand, leftTo, duration).SetEase(ease));
    // The first swing hands over to a later one, which then repeats as it is (built once).
    if (isFirst)
        loop.OnComplete([this] { PlayTutorialAnimation(false); });
    else
        loop.SetLoops(-1);
}

engine::Animator* EightSlideHandTutorial::animator() {
    if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
    return _animator.Get();
}

void EightSlideHandTutorial::SetDefaults() {
    BaseHandTutorial::SetDefaults();
    if (engine::Animator* hand = animator()) hand->ResetToDefaults();
}

void EightSlideHandTutorial::PlayTutorialAnimation(bool) {
    StopHandTweens();
    if (handImage) handImage->SetAlpha(1);
    engine::Animator* hand = animator();
    if (!hand) return;
    hand->SetTrigger("Hand");
    hand->SetSpeed(duration > 0 ? 1 / duration : 1);
}

}  // namespace TolvarGames::Windows::Tutorial
