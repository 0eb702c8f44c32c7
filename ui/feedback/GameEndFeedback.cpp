/*
 * Answers the won and failed events with an emoji badge while the component is enabled. Both
 * handlers meet in ShowEmoji, which takes a badge from the feedback system, sets its face, place
 * and size, and only then shows it, because the badge picks its picture in OnPreAppear.
 */
#include "ui/feedback/GameEndFeedback.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "framework/Tolvar.h"
#include "framework/events/EventManager.h"
#include "ui/feedback/EmojiFeedback.h"
#include "ui/feedback/FeedbackPlacement.h"
#include "ui/feedback/FeedbackSystem.h"
#include "ui/feedback/IFeedbackExtentions.h"
#include "ui/windows/IWindowExtentions.h"

namespace TolvarGames::Windows::Feedback {

void GameEndFeedback::OnEnable() {
    Events::EventManager::RegisterHandler<&GameEndFeedback::OnGameWon>(this);
    Events::EventManager::RegisterHandler<&GameEndFeedback::OnGameFailed>(this);
}

void GameEndFeedback::OnDisable() {
    Events::EventManager::UnregisterHandler<&GameEndFeedback::OnGameWon>(this);
    Events::EventManager::UnregisterHandler<&GameEndFeedback::OnGameFailed>(this);
}

void GameEndFeedback::OnGameWon(const Events::GameWonEvent&) { ShowEmoji(wonEmoji); }

void GameEndFeedback::OnGameFailed(const Events::GameFailedEvent&) { ShowEmoji(failedEmoji); }

void GameEndFeedback::ShowEmoji(EmojiType type) {
    auto* feedbacks = Core::Tolvar::GetSystem<FeedbackSystem>();
    EmojiFeedback* badge = feedbacks ? feedbacks->Create<EmojiFeedback>(canvas.Get()) : nullptr;
    if (!badge) return;
    badge->SetEmojiType(type);
    // Without a tagged player the badge is still shown, at the appear position it already holds.
    if (engine::SceneObject* player = engine::Engine::Current().FindWithTag("Player")) {
        const engine::Transform& body = *player->GetTransform();
        // Height runs along the player's own up axis: feet at (2, 0, 5), up (0, 1, 0) and 0.9 give
        // (2, 0.9, 5).
        PlaceBesideLevelPoint(badge, body.Position() + body.Up() * height, offset);
    }
    IFeedbackExtentions::SetScale(badge, scale);
    IWindowExtentions::Show(badge);
}

}  // namespace TolvarGames::Windows::Feedback
