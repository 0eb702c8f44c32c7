#include "ui/feedback/InflationFeedback.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/pool/ObjectPools.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "framework/events/EventManager.h"
#include "gameplay/body/PlayerController.h"
#include "ui/feedback/FeedbackPlacement.h"
#include "ui/feedback/FeedbackSystem.h"
#include "ui/feedback/IFeedbackExtentions.h"
#include "ui/feedback/TextFeedback.h"
#include "ui/windows/IWindowExtentions.h"

namespace TolvarGames::Windows::Feedback {

void InflationFeedback::Watch(engine::SceneObject* found) {
    player = found;
    parts.clear();
    if (!found) return;
    // A part that is already full when first seen is recorded as such, so it brings up no badge
    // until it has dropped below its maximum and filled again.
    for (auto* part : found->GetComponentsInChildren<GamePlay::Player::Body::BaseBodyPart>(true))
        parts.push_back({part, part->GetInflationRate() >= part->inflationMaxRate});
}

void InflationFeedback::OnEnable() {
    Events::EventManager::RegisterHandler<&InflationFeedback::OnGameWon>(this);
    Events::EventManager::RegisterHandler<&InflationFeedback::OnGameFailed>(this);
}

void InflationFeedback::OnDisable() {
    Events::EventManager::UnregisterHandler<&InflationFeedback::OnGameWon>(this);
    Events::EventManager::UnregisterHandler<&InflationFeedback::OnGameFailed>(this);
}

void InflationFeedback::OnGameWon(const Events::GameWonEvent&) { TakeBadgesDown(); }

void InflationFeedback::OnGameFailed(const Events::GameFailedEvent&) { TakeBadgesDown(); }

// The result screens come up over the runner: its badges would sit on the runner and the button.
void InflationFeedback::TakeBadgesDown() {
    auto& pools = engine::Engine::Current().Service<engine::ObjectPools>();
    for (const engine::Ref<engine::SceneObject>& badge : shownBadges)
        if (badge && pools.IsSpawned(badge.Get())) pools.Despawn(badge.Get());
    shownBadges.clear();
}

void InflationFeedback::OnUpdate() {
    // Each level brings its own player. Its body parts lie beside the tagged base character, under
    // the object of its controller.
    if (!player) {
        auto* controller = engine::Engine::Current().FindFirstObjectOfType<GamePlay::Player::PlayerController>();
        if (!controller) return;
        Watch(controller->GetSceneObject());
    }
    // Parts still go full after the level is over (the level end's lava); the run is done by then.
    auto* states = Core::Tolvar::FindSystem<GameStates::GameStateSystem>();
    const bool running = !states || states->IsGamePlaying();
    for (Watched& watched : parts) {
        if (!watched.part) continue;
        const bool full = watched.part->GetInflationRate() >= watched.part->inflationMaxRate;
        if (full && !watched.full && running) ShowAt(watched.part->GetTransform()->Position());
        watched.full = full;
    }
}

void InflationFeedback::ShowAt(const engine::Vec3& worldPosition) {
    auto* feedbacks = Core::Tolvar::GetSystem<FeedbackSystem>();
    TextFeedback* badge = feedbacks ? feedbacks->Create<TextFeedback>(canvas.Get()) : nullptr;
    if (!badge) return;
    badge->SetText(text);
    badge->Color = colour;
    IFeedbackExtentions::SetScale(PlaceOverLevelPoint(badge, worldPosition), scale);
    IWindowExtentions::Show(badge);
    auto& pools = engine::Engine::Current().Service<engine::ObjectPools>();
    std::erase_if(shownBadges, [&](const engine::Ref<engine::SceneObject>& shown) {
        return !shown || !pools.IsSpawned(shown.Get());  // gone back after its show
    });
    shownBadges.emplace_back(badge->GetSceneObject());
}

}  // namespace TolvarGames::Windows::Feedback
