/*
 * Animates a pooled badge from popping up to returning to its pool. Before appearing, leftover
 * tweens are stopped and the badge is placed; the appear routine then builds one sequence on the
 * content and waits for it, and completion despawns the object. Spawning and despawning both stop
 * the tweens and restore the hidden start state, so a reused badge carries nothing over.
 */
#include "ui/feedback/BaseFeedback.h"

#include <algorithm>
#include <random>

#include "engine/core/Engine.h"
#include "engine/pool/ObjectPools.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiTweens.h"

namespace TolvarGames::Windows::Feedback {

namespace {

engine::TweenEngine& Tweens() { return engine::Engine::Current().Service<engine::TweenEngine>(); }

// The generator is static, so it is seeded once and later calls continue the same series.
bool CoinFlip() {
    static std::mt19937 generator{std::random_device{}()};
    return std::bernoulli_distribution(0.5)(generator);
}

engine::Vec3 AboutForward(float degrees) { return engine::Vec3(0, 0, degrees); }

}  // namespace

void BaseFeedback::StopContentTweens() {
    if (content) Tweens().Kill(ContentTweens());
}

void BaseFeedback::Initialize() {
    // Remembered once, because the fading ending moves the content away from here and Place has to
    // bring it back.
    if (content) contentRestPosition = content->AnchoredPosition();
    SetDefaults();
}

void BaseFeedback::SetDefaults() {
    SetCanvasGroupAlpha(1);
    // Scale 0 hides the content until the pop enlarges it.
    if (content) content->GetTransform()->SetLocalScale(engine::Vec3(0));
}

void BaseFeedback::OnSpawned() {
    StopContentTweens();
    SetDefaults();
}

void BaseFeedback::OnDespawned() {
    StopContentTweens();
    SetDefaults();
}

void BaseFeedback::OnPreAppear() {
    StopContentTweens();
    // The flipped sign stays in the field for later uses; the size of the angle doesn't change.
    if (CoinFlip()) rotationAngle = -rotationAngle;
    Place();
}

void BaseFeedback::Place() {
    engine::RectTransform* own = RectTransform();
    if (!own) return;
    own->SetPosition(appearPosition);
    engine::Vec3 anchored = own->AnchoredPosition3D();
    // Flattens the badge onto its canvas after the world position may have given it depth.
    anchored.z = 0;
    own->SetAnchoredPosition3D(anchored);
    appearAncPosition = engine::Vec2(anchored.x, anchored.y);
    // When the content is the badge's own transform, resetting it would undo the placement just
    // made.
    if (content && content != own) {
        content->SetAnchoredPosition(contentRestPosition);
        content->GetTransform()->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    }
}

engine::Routine BaseFeedback::AppearProgress() {
    if (!content) co_return;
    engine::Transform& body = *content->GetTransform();
    engine::Sequence& sequence = Tweens().NewSequence();
    // The id lets StopContentTweens find and kill this sequence.
    sequence.SetId(ContentTweens()).SetTarget(this);

    sequence.Insert(0, engine::TransformTweens::ScaleTo(body, scale, kPopSeconds).SetEase(engine::Ease::OutBack));
    // Half the duration, as this first swing covers half the arc, from upright to one side.
    sequence.Insert(kSwingDelaySeconds,
                    engine::TransformTweens::LocalRotateTo(body, AboutForward(rotationAngle), duration * 0.5f)
                        .SetEase(engine::Ease::InOutSine));
    // Full swings wait for both the pop and the first half swing, so two tweens never turn the
    // content at once.
    const float swingStart = std::max(kPopSeconds, kSwingDelaySeconds + duration * 0.5f);
    if (rotationRepeat > 0)
        sequence.Insert(swingStart, engine::TransformTweens::LocalRotateTo(body, AboutForward(-rotationAngle), duration)
                                        .SetEase(engine::Ease::InOutSine)
                                        .SetLoops(rotationRepeat, engine::LoopType::Yoyo));
    // With a start at 0.25 s, a duration of 0.25 s and two repeats this is 0.75 s; turning back
    // then ends at 0.875 s. A negative repeat count adds nothing.
    const float swingEnd = swingStart + duration * static_cast<float>(std::max(rotationRepeat, 0));
    if (hasFadeOffDisappear) {
        // The content floats from where it rests in the badge; when the content is the badge's own
        // transform that is the placed position, so it ends at DisappearAncPosition().
        const engine::Vec2 from = content.Get() == RectTransform() ? appearAncPosition : contentRestPosition;
        sequence.Insert(swingStart, engine::UiTweens::AnchorPosTo(*content, from + disappearAncOffset, kFadeSeconds)
                                        .SetEase(engine::Ease::OutSine));
        if (engine::CanvasGroup* group = CanvasGroup())
            sequence.Insert(swingStart, engine::UiTweens::FadeTo(*group, 0, kFadeSeconds));
    } else {
        sequence.Insert(swingEnd, engine::TransformTweens::LocalRotateTo(body, AboutForward(0), duration * 0.5f)
                                      .SetEase(engine::Ease::InOutSine));
        sequence.Insert(swingEnd + duration * 0.5f,
                        engine::TransformTweens::ScaleTo(body, 0, kPopSeconds).SetEase(engine::Ease::InBack));
    }
    // Keeps the routine going until the sequence has run out, which holds back completion and the
    // despawn with it.
    engine::TweenHandle running(sequence);
    while (running.IsActive()) co_await engine::NextFrame{};
}

void BaseFeedback::OnAppearingComplete() {
    engine::Engine::Current().Service<engine::ObjectPools>().Despawn(GetSceneObject());
}

}  // namespace TolvarGames::Windows::Feedback
