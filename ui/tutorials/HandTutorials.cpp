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

void TapHandTutorial::PlayTutorialAnimation(bool isFirst) {
    StopHandTweens();
    if (tapRectTransform) tapRectTransform->SetLocalScale(engine::Vec3(0));
    if (!handImage || !handRectTransform || !tapImage || !tapRectTransform) return;
    engine::Transform& hand = *handRectTransform->GetTransform();
    engine::Transform& ring = *tapRectTransform->GetTransform();
    engine::Image& ringImage = *tapImage;
    const engine::TweenId id = HandTweens();

    engine::Sequence& loop = Tweens().NewSequence();
    loop.SetId(id).SetTarget(this);  // ends quietly with the tutorial
    // The pause between loops: a move of the tutorial onto where it already is.
    if (!isFirst) loop.Append(UiTweens::AnchorPosTo(*RectTransform(), engine::Vec2(0, 0), delayBetweenLoops));
    loop.Append(UiTweens::FadeTo(*handImage, 1, kFadeSeconds));
    loop.Append(TransformTweens::ScaleTo(hand, 0.8f, duration).SetEase(ease).OnComplete([&ringImage, id] {
        UiTweens::FadeTo(ringImage, 1, kFadeSeconds).SetId(id);
    }));
    loop.Append(TransformTweens::ScaleTo(hand, 1, duration).SetEase(ease));
    loop.Join(TransformTweens::ScaleTo(ring, 1, duration * 0.8f).SetEase(ease).OnComplete([&ringImage, id] {
        UiTweens::FadeTo(ringImage, 0, 0.25f).SetId(id);
    }));
    loop.Append(UiTweens::FadeTo(*handImage, 0, 0.25f));
    loop.OnComplete([this] { PlayTutorialAnimation(false); });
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
    loop.OnComplete([this] { PlayTutorialAnimation(false); });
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
