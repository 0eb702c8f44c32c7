/*
 * Takes a hand hint through one pooled showing. Once it has appeared, the canvas group fades in
 * and the animation starts; a press starts the game and sends the hint away, and the end of the
 * fade-out returns the object to the pool. The fades share the HandTweens id, so StopHandTweens
 * can end them, and spawning and despawning both reset the alpha to 0.
 */
#include "ui/tutorials/BaseHandTutorial.h"

#include "engine/core/Engine.h"
#include "engine/pool/ObjectPools.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTweens.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"

namespace TolvarGames::Windows::Tutorial {

engine::TweenEngine& BaseHandTutorial::Tweens() {
    return engine::Engine::Current().Service<engine::TweenEngine>();
}

void BaseHandTutorial::StopHandTweens() {
    Tweens().Kill(HandTweens());
}

void BaseHandTutorial::Initialize() {
    SetDefaults();
}

void BaseHandTutorial::SetDefaults() {
    SetCanvasGroupAlpha(0);
}

void BaseHandTutorial::OnAppearingComplete() {
    engine::CanvasGroup* group = CanvasGroup();
    if (!group) return;
    engine::UiTweens::FadeTo(*group, 1, kFadeSeconds).SetId(HandTweens()).OnComplete([this] {
        PlayAnimation(true, false);
    });
}

void BaseHandTutorial::OnDisappearingComplete() {
    // A fade-in still running would pull the alpha against the fade-out and start the animation
    // when it completed.
    StopHandTweens();
    engine::CanvasGroup* group = CanvasGroup();
    if (!group) return;
    engine::UiTweens::FadeTo(*group, 0, kFadeSeconds).SetId(HandTweens()).OnComplete([this] {
        SetDefaults();
        engine::Engine::Current().Service<engine::ObjectPools>().Despawn(GetSceneObject());
    });
}

void BaseHandTutorial::OnSpawned() {
    StopHandTweens();
    SetDefaults();
}

void BaseHandTutorial::OnDespawned() {
    StopHandTweens();
    SetDefaults();
}

void BaseHandTutorial::PlayAnimation(bool isFirst, bool delay) {
    // Ends a loop still waiting, so two starts in a row do not play the animation twice.
    StopAllRoutines();
    StartRoutine(StartLoop(isFirst, delay));
}

engine::Routine BaseHandTutorial::StartLoop(bool isFirst, bool delay) {
    co_await engine::WaitSeconds{delay ? delayBetweenLoops : 0.0};
    PlayTutorialAnimation(isFirst);
}

void BaseHandTutorial::OnPointerDown(engine::PointerEventData& data) {
    // Ignores presses before the hint is visible or while it is going, so a second tap does not
    // start the game again.
    if (!IsVisible() || IsDisappearing()) return;
    // Comes before Disappear, because afterwards it would also end any routine that Disappear had
    // started on this component.
    StopAllRoutines();
    StopHandTweens();
    Disappear(std::nullopt, std::nullopt, false);
    if (auto* states = Core::Tolvar::GetSystem<GameStates::GameStateSystem>()) states->StartGame();
    // The touch that takes the hint away is the player's first move too: the surface under the
    // tutorial (on the road, the game's input surface) gets it and the drag that follows.
    if (auto* events = engine::Engine::Current().FindService<engine::EventSystem>())
        events->PassPressBelow(data, *GetSceneObject());
}

}  // namespace TolvarGames::Windows::Tutorial
