/*
 * Follows the player through a level and sums the run up as JSON. Two frame hooks do the sampling:
 * one before the physics step for the collected items, the road parts and the lag, one in the
 * animation phase for the follow speed. Each loaded level makes Track look the player up again and
 * start the figures from zero, so a report covers the latest level only. Outcome and Report read
 * the samples together with the player's present state, and give null where there is nothing to
 * tell.
 */
#include "app/PlayerRunRecorder.h"

#include <algorithm>

#include "app/PlayerOnRoad.h"
#include "engine/spline/SplineFollowerSystem.h"
#include "framework/events/EventManager.h"
#include "gameplay/body/BodyController.h"
#include "gameplay/body/BodyParts.h"

namespace puffrun {

using TolvarGames::GamePlay::Player::PlayerController;
using TolvarGames::GamePlay::Player::PlayerEnding;
using TolvarGames::GamePlay::Player::Body::BodyController;
using TolvarGames::GamePlay::Road::PlayerRoadFollower;

PlayerRunRecorder::PlayerRunRecorder(engine::Engine& engine) : engine_(engine) {
    // Room is taken up front so that sampling during the run need not allocate while the parts and
    // names fit in it.
    parts_.reserve(kReservedParts);
    lastPartName_.reserve(kReservedNameLength);
    // Picks up a player that is already in place; later ones come with the level loaded event.
    Track();
    TolvarGames::Events::EventManager::RegisterHandler<&PlayerRunRecorder::OnLevelLoaded>(this);
    // The followers' service first, so that its hook (the markers advancing) runs before ours.
    engine_.Service<engine::SplineFollowerSystem>();
    roadHook_ = engine_.AddFrameHook(engine::FramePhase::BeforePhysicsStep, [this] { SampleRoad(); });
    speedHook_ = engine_.AddFrameHook(engine::FramePhase::PhysicsAnimation, [this] { SampleSpeed(); });
}

PlayerRunRecorder::~PlayerRunRecorder() {
    // The handler and both hooks hold this object's address, so they have to go before it does.
    TolvarGames::Events::EventManager::UnregisterHandler<&PlayerRunRecorder::OnLevelLoaded>(this);
    engine_.RemoveFrameHook(roadHook_);
    engine_.RemoveFrameHook(speedHook_);
}

void PlayerRunRecorder::Track() {
    follower_ = engine::FindFirstObjectOfType<PlayerRoadFollower>();
    controller_ = follower_ ? follower_->GetComponent<PlayerController>() : nullptr;
    // Unlike the figures below, this is not reset: once a player has been found it stays true,
    // even if a later level has none.
    hadPlayer_ = hadPlayer_ || follower_;
    tally_ = CollectableTally();
    parts_.clear();
    lastPartName_.clear();
    speedSum_ = 0;
    speedSamples_ = 0;
    minSpeed_ = 0;
    maxLag_ = 0;
    lagSampled_ = false;
}

void PlayerRunRecorder::OnLevelLoaded(const TolvarGames::Events::LevelLoadedEvent&) {
    Track();
}

void PlayerRunRecorder::SampleRoad() {
    // Comes before the early return, so that items are counted also while no controller moves the
    // player.
    tally_.Update();
    const PlayerRoadFollower* follower = follower_.Get();
    engine::SplineFollower* marker = follower ? ControllingMarker(*follower) : nullptr;
    if (!marker || !follower->Follow()) return;

    // A change of marker means another controller has taken over, which starts a new part. While
    // the marker stays the same, its one part is updated in place.
    if (parts_.empty() || parts_.back().marker != marker) {
        // The part is named after the marker's parent object, or after the marker's own object
        // when it has no parent.
        const engine::SceneObject* root = marker->GetSceneObject()->Parent();
        parts_.push_back({marker, 0});
        lastPartName_ = (root ? root : marker->GetSceneObject())->Name();  // in the room reserved
    }
    const engine::Spline* spline = marker->GetSpline();
    const float length = spline ? spline->Length() : 0;
    // The distance is set, not added to: it is how far along its spline the marker is now. At 0.5
    // of a spline 40 long it is 20; a marker without a spline counts 0.
    parts_.back().distance = static_cast<float>(marker->Percent()) * length;

    const float lag = ForwardLag(*marker->GetTransform(), *follower);
    // The first sample replaces the initial 0, so that a lag that stays below zero is reported as
    // it was.
    maxLag_ = lagSampled_ ? std::max(maxLag_, lag) : lag;
    lagSampled_ = true;
}

void PlayerRunRecorder::SampleSpeed() {
    const PlayerRoadFollower* follower = follower_.Get();
    const engine::SplineFollower* marker = follower ? ControllingMarker(*follower) : nullptr;
    // A marker standing at the end of its spline no longer runs, whatever speed it was given.
    if (!marker || !follower->Follow() || marker->Percent() >= 1.0) return;
    const float speed = marker->FollowSpeed();
    // The first speed is taken as it is; compared with the initial 0, no positive speed could ever
    // become the minimum.
    minSpeed_ = speedSamples_ ? std::min(minSpeed_, speed) : speed;
    speedSum_ += speed;
    ++speedSamples_;
}

float PlayerRunRecorder::Distance() const {
    float total = 0;
    // Each part keeps the last distance sampled on it, so a part left at 40 and a present one at
    // 20 make 60.
    for (const Part& part : parts_) total += part.distance;
    return total;
}

nlohmann::json PlayerRunRecorder::Outcome() const {
    const PlayerController* controller = controller_.Get();
    // Without a controller the outcome reads as running, with a null cause and null seconds.
    const PlayerEnding ending = controller ? controller->Ending() : PlayerEnding::Running;
    nlohmann::json outcome;
    outcome["result"] = ending == PlayerEnding::Running ? "running" : ending == PlayerEnding::Won ? "won" : "failed";
    switch (ending) {
        case PlayerEnding::Bars:
            outcome["cause"] = "bars";
            break;
        case PlayerEnding::Stairs:
            outcome["cause"] = "stairs";
            break;
        case PlayerEnding::Head:
            outcome["cause"] = "head";
            break;
        case PlayerEnding::Lava:
            outcome["cause"] = "lava";
            break;
        case PlayerEnding::Running:
        case PlayerEnding::Won:
            outcome["cause"] = nullptr;
            break;
    }
    // Nothing takes the player on after an ending, so the last part that carried it is where it ended.
    outcome["roadPart"] = parts_.empty() ? nlohmann::json() : nlohmann::json(lastPartName_);
    // Any ending other than Running was read from the controller, so the pointer is not null on
    // that branch.
    outcome["seconds"] = ending == PlayerEnding::Running ? nlohmann::json() : nlohmann::json(controller->EndingSeconds());
    return outcome;
}

nlohmann::json PlayerRunRecorder::Report() const {
    nlohmann::json collected = nlohmann::json::object();
    for (BodyPart part : CollectableTally::kParts)
        collected[std::string(engine::EnumName(part))] = tally_.TakenCount(part);

    nlohmann::json rates = nlohmann::json::object();
    const PlayerController* controller = controller_.Get();
    // Without a body the rates stay an empty object; with one, a part it lacks is listed as null.
    if (const BodyController* body = controller ? controller->GetComponentInChildren<BodyController>() : nullptr) {
        for (BodyPart kind : CollectableTally::kParts) {
            // All stands for no single part that could have a rate, so it is left out here, while
            // the collected counts above go through the whole list.
            if (kind == BodyPart::All) continue;
            const auto* part = body->Part(kind);
            rates[std::string(engine::EnumName(kind))] =
                part ? nlohmann::json(part->GetInflationRate()) : nlohmann::json();
        }
    }

    nlohmann::json report;
    report["distance"] = Distance();
    report["roadParts"] = RoadParts();
    report["collected"] = collected;
    report["rates"] = rates;
    // Before the run starts there is nothing to average: null rather than a made-up speed.
    report["followSpeed"] = speedSamples_ ? nlohmann::json{{"mean", MeanFollowSpeed()}, {"min", minSpeed_}}
                                          : nlohmann::json{{"mean", nullptr}, {"min", nullptr}};
    report["maxLag"] = lagSampled_ ? nlohmann::json(maxLag_) : nlohmann::json();
    // Null means that there is no player to ask, which false would not tell apart from a dead or
    // halted one.
    report["alive"] = controller ? nlohmann::json(controller->IsAlive()) : nlohmann::json();
    report["following"] = follower_ ? nlohmann::json(follower_->Follow()) : nlohmann::json();
    report["outcome"] = Outcome();
    return report;
}

}  // namespace puffrun
