/*
 * Checks the player's body parts at each update and shows a text badge when one becomes full.
 * Watch records the parts with their present state, OnUpdate compares each against the state it
 * saw last, and ShowAt creates, configures and shows the badge.
 */
#include "ui/feedback/InflationFeedback.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "framework/Tolvar.h"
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

void InflationFeedback::OnUpdate() {
    // Each level brings its own player. Its body parts lie beside the tagged base character, under
    // the object of its controller.
    if (!player) {
        auto* controller = engine::Engine::Current().FindFirstObjectOfType<GamePlay::Player::PlayerController>();
        if (!controller) return;
        Watch(controller->GetSceneObject());
    }
    for (Watched& watched : parts) {
        if (!watched.part) continue;
        const bool full = watched.part->GetInflationRate() >= watched.part->inflationMaxRate;
        // Only the step from not full to full counts. With a maximum of 1, rates of 0.8, 1, 1,
        // 0.9, 1 show a badge at the second and the fifth reading.
        if (full && !watched.full) ShowAt(watched.part->GetTransform()->Position());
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
}

}  // namespace TolvarGames::Windows::Feedback
