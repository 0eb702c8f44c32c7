#include "app/AutoplayPlayer.h"

#include <algorithm>

#include "app/AutoplayTarget.h"
#include "app/PlayerOnRoad.h"
#include "framework/events/EventManager.h"
#include "gameplay/road/DefaultPlayerRoadMovementController.h"

namespace puffrun {

using TolvarGames::Events::EventManager;
using TolvarGames::Events::PlayerReadyEvent;
using TolvarGames::GamePlay::Road::DefaultPlayerRoadMovementController;
using TolvarGames::GamePlay::Road::PlayerRoadFollower;

AutoplayPlayer::AutoplayPlayer(engine::Engine& engine) : engine_(engine) {
    EventManager::RegisterHandler(this, &AutoplayPlayer::OnPlayerReady);
    hook_ = engine_.AddFrameHook(engine::FramePhase::Render, [this] { Update(); });
}

AutoplayPlayer::~AutoplayPlayer() {
    engine_.RemoveFrameHook(hook_);
    EventManager::UnregisterHandler(this, &AutoplayPlayer::OnPlayerReady);
}

void AutoplayPlayer::OnPlayerReady(const PlayerReadyEvent&) {
    ready_ = true;
}

PlayerRoadFollower* AutoplayPlayer::Player() {
    if (!player_) player_ = engine::FindFirstObjectOfType<PlayerRoadFollower>();
    return player_.Get();
}

engine::Vec2 AutoplayPlayer::Home() const {
    const engine::Application& app = engine_.GetApplication();
    return {app.ScreenWidth() * 0.5f, app.ScreenHeight() * 0.35f};
}

void AutoplayPlayer::Queue(engine::PointerEvent::Kind kind, engine::Vec2 position) {
    finger_ = position;
    engine_.GetInput().Queue(engine::PointerEvent{kind, kPointerId, position});
}

void AutoplayPlayer::Update() {
    tally_.Update();
    if (screens_.Update()) {  // a screen has the finger: the steering's stays lifted meanwhile
        if (pressed_) Queue(engine::PointerEvent::Kind::Up, finger_);
        pressed_ = dragging_ = false;
        return;
    }
    PlayerRoadFollower* player = Player();
    if (!ready_ || !player) return;
    if (!player->Follow()) {  // failed or won: let go
        if (pressed_) Queue(engine::PointerEvent::Kind::Up, finger_);
        pressed_ = dragging_ = false;
        targetOffset_.reset();
        return;
    }
    if (!pressed_) {
        Queue(engine::PointerEvent::Kind::Down, Home());
        pressed_ = true;
        dragging_ = false;
        return;
    }
    if (!dragging_) {
        Queue(engine::PointerEvent::Kind::Move, finger_ + engine::Vec2(0, kDragStartPixels));
        dragging_ = true;
        return;
    }
    const std::optional<float> move = SteeringMove();
    if (!move) return;
    const float pixels = *move / DefaultPlayerRoadMovementController::kInputFactor;
    const float width = static_cast<float>(engine_.GetApplication().ScreenWidth());
    const float x = finger_.x + pixels;
    if (x < width * kEdgeMargin || x > width * (1 - kEdgeMargin)) {
        // Out of room: lift here and press again in the middle next frame.
        Queue(engine::PointerEvent::Kind::Up, finger_);
        pressed_ = dragging_ = false;
        return;
    }
    Queue(engine::PointerEvent::Kind::Move, {x, finger_.y});
}

std::optional<float> AutoplayPlayer::SteeringMove() {
    PlayerRoadFollower* player = Player();
    engine::SplineFollower* marker = player ? ControllingMarker(*player) : nullptr;
    if (!marker || !player->BaseCharacter()) {
        targetOffset_.reset();
        return std::nullopt;
    }
    const engine::Transform& frame = *marker->GetTransform();
    const engine::Vec3 base = frame.InverseTransformPoint(player->BaseCharacter()->Position());

    std::vector<CollectableAhead> ahead;
    std::vector<float> offsets;
    for (const CollectableTally::Item& item : tally_.Items()) {
        if (!CollectableTally::Available(item)) continue;
        const engine::Vec3 local = frame.InverseTransformPoint(item.collectable->GetTransform()->Position());
        ahead.push_back({item.part, local.z - base.z, local.x - base.x});
        offsets.push_back(local.x);
    }
    const std::optional<size_t> choice =
        AutoplayTarget::Choose(ahead, [this](BodyPart part) { return tally_.Taken(part); });
    targetOffset_ = choice ? offsets[*choice] : 0.0f;

    const float remaining = *targetOffset_ - base.x;
    const float limit = kMaxSidewaysSpeed * engine_.GetTime().DeltaTime();
    return std::clamp(remaining * kSteerShare, -limit, limit);
}

}  // namespace puffrun
