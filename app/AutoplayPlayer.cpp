/*
 * Plays by queueing pointer events, with `Update` run from a frame hook as a small state machine
 * over `pressed_` and `dragging_`: press, start the drag, then steer. `SteeringMove` works in the
 * road frame of the controller in control: it finds the next obstacle, lists the items still to be
 * taken, lets `ChooseItem` pick one and returns a capped sideways step, which `Update` turns into
 * pixels. The level events reset the finger, the cached player and everything indexed by obstacle
 * or tally item. The vectors `ahead_`, `offsets_` and `tallyIndex_` run in parallel and must
 * change together.
 */
#include "app/AutoplayPlayer.h"

#include <algorithm>

#include "app/AutoplayTarget.h"
#include "framework/events/EventManager.h"
#include "gameplay/body/obstacles/HeadObstacleTrigger.h"
#include "gameplay/body/obstacles/LavaObstacle.h"
#include "gameplay/road/DefaultPlayerRoadMovementController.h"
#include "gameplay/road/PlayerBarMovementController.h"
#include "gameplay/road/PlayerLevelEndMovementController.h"
#include "gameplay/road/PlayerStairMovementController.h"

namespace puffrun {

using TolvarGames::Events::EventManager;
using TolvarGames::Events::PlayerReadyEvent;
using TolvarGames::GamePlay::Road::BaseRoadMovementController;
using TolvarGames::GamePlay::Road::DefaultPlayerRoadMovementController;
using TolvarGames::GamePlay::Road::PlayerBarMovementController;
using TolvarGames::GamePlay::Road::PlayerLevelEndMovementController;
using TolvarGames::GamePlay::Road::PlayerRoadFollower;
using TolvarGames::GamePlay::Road::PlayerSectionMovementController;
using TolvarGames::GamePlay::Road::PlayerStairMovementController;

namespace {
// Obstacles this far behind the base character still count as ahead: the body lags behind it.
constexpr float kObstacleBehind = 0.5f;

// A controller that exists but does not have control counts as none, which makes `SteeringMove`
// give up its target. A null current controller passes through the cast as null.
BaseRoadMovementController* ControllerInControl(const PlayerRoadFollower& player) {
    auto* controller = dynamic_cast<BaseRoadMovementController*>(player.CurrentRoadMovementController());
    return controller && controller->DoControl() ? controller : nullptr;
}

// How far a drag of one pixel moves the base character under `controller`.
float InputFactorOf(const BaseRoadMovementController& controller) {
    if (auto* section = dynamic_cast<const PlayerSectionMovementController*>(&controller))
        return section->InputFactor();
    return DefaultPlayerRoadMovementController::kInputFactor;
}

// On these parts `SteeringMove` skips the choice of items, so the target stays at offset 0, and
// `next_` and `nextIndex_` keep their last values.
bool CrossesDownTheMiddle(const BaseRoadMovementController& controller) {
    return dynamic_cast<const PlayerBarMovementController*>(&controller) ||
           dynamic_cast<const PlayerStairMovementController*>(&controller);
}
}  // namespace

// Outside the Skip mode `skip_` is 0, so the limit in `ChooseItem` is reached at once and no item
// is let go.
AutoplayPlayer::AutoplayPlayer(engine::Engine& engine, AutoplayMode mode, int skip)
    : engine_(engine), mode_(mode), skip_(mode == AutoplayMode::Skip ? skip : 0) {
    // Covers a level that is already loaded; later ones come through `OnLevelLoaded`.
    FindObstacles();
    EventManager::RegisterHandler(this, &AutoplayPlayer::OnPlayerReady);
    EventManager::RegisterHandler(this, &AutoplayPlayer::OnLevelUnloaded);
    EventManager::RegisterHandler(this, &AutoplayPlayer::OnLevelLoaded);
    hook_ = engine_.AddFrameHook(engine::FramePhase::Render, [this] { Update(); });
}

// The hook's lambda and the three handlers hold `this`, so all of them have to be gone before the
// object is.
AutoplayPlayer::~AutoplayPlayer() {
    engine_.RemoveFrameHook(hook_);
    EventManager::UnregisterHandler(this, &AutoplayPlayer::OnPlayerReady);
    EventManager::UnregisterHandler(this, &AutoplayPlayer::OnLevelUnloaded);
    EventManager::UnregisterHandler(this, &AutoplayPlayer::OnLevelLoaded);
}

void AutoplayPlayer::OnPlayerReady(const PlayerReadyEvent&) {
    ready_ = true;
}

// The old level is gone (its player with it); the next one sends its own PlayerReadyEvent.
void AutoplayPlayer::OnLevelUnloaded(const TolvarGames::Events::LevelUnloadedEvent&) {
    // The lift must be queued before `pressed_` is cleared, or the input would keep a finger down
    // that nobody lifts.
    if (pressed_) Queue(engine::PointerEvent::Kind::Up, finger_);
    ready_ = pressed_ = dragging_ = false;
    player_.Reset();
    targetOffset_.reset();
}

void AutoplayPlayer::OnLevelLoaded(const TolvarGames::Events::LevelLoadedEvent&) {
    tally_ = CollectableTally();
    // The obstacles are the new level's.
    obstacles_.clear();
    FindObstacles();
    // Both are indices into `obstacles_`. A stale index that happened to match one in the new
    // level would carry the old skip count over.
    nextIndex_.reset();
    skippingFor_.reset();
    skippedHere_ = skippedTotal_ = 0;
    // Indexed by tally item, so it goes with the old tally; `SteeringMove` sizes it again, with
    // all flags false.
    letGo_.clear();
}

template <class Controller>
void AutoplayPlayer::AddSections(NextObstacle kind) {
    // A section starts where its road part does: the controller's parent is the part's root.
    for (Controller* controller : engine::FindObjectsOfType<Controller>()) {
        engine::SceneObject* root = controller->GetSceneObject()->Parent();
        obstacles_.push_back({(root ? root : controller->GetSceneObject())->GetTransform(), kind});
    }
}

// The order of the list matters only for ties: `NextAhead` keeps the first entry found at equal
// distance. Level-end sections are filed as lava.
void AutoplayPlayer::FindObstacles() {
    AddSections<PlayerBarMovementController>(NextObstacle::Bars);
    AddSections<PlayerStairMovementController>(NextObstacle::Stairs);
    AddSections<PlayerLevelEndMovementController>(NextObstacle::Lava);
    for (auto* head : engine::FindObjectsOfType<TolvarGames::GamePlay::Obstacles::HeadObstacleTrigger>())
        obstacles_.push_back({head->GetTransform(), NextObstacle::Head});
    for (auto* lava : engine::FindObjectsOfType<TolvarGames::GamePlay::Obstacles::LavaObstacle>())
        obstacles_.push_back({lava->GetTransform(), NextObstacle::Lava});
}

// Distances are measured straight along the z axis of the road frame, and `base` must already be
// in that frame. An obstacle at -0.3 from the base is still the next one; at -0.6 it is behind and
// passed over.
std::optional<size_t> AutoplayPlayer::NextAhead(const engine::Transform& roadFrame, const engine::Vec3& base) const {
    std::optional<size_t> next;
    float nearest = 0;
    for (size_t i = 0; i < obstacles_.size(); ++i) {
        const Obstacle& obstacle = obstacles_[i];
        if (!obstacle.where) continue;
        const float ahead = roadFrame.InverseTransformPoint(obstacle.where->Position()).z - base.z;
        if (ahead < -kObstacleBehind || (next && ahead >= nearest)) continue;
        next = i;
        nearest = ahead;
    }
    return next;
}

// Each round either returns or removes one needed item and counts it, so the loop ends after at
// most `skip_` removals. With `skip_` at 2, the first two needed items are let go and the third
// choice is returned. An empty choice or one ranked below `kNeeded` is returned at once and uses
// up no skip.
std::optional<size_t> AutoplayPlayer::ChooseItem() {
    auto rank = [this](BodyPart part) { return AutoplayTarget::Rank(part, next_, tally_.Taken(part)); };
    if (skippingFor_ != nextIndex_) {  // a new obstacle ahead: its own count of items let go
        skippingFor_ = nextIndex_;
        skippedHere_ = 0;
    }
    for (;;) {
        const std::optional<size_t> choice = AutoplayTarget::Choose(ahead_, rank);
        if (!choice || skippedHere_ >= skip_ || rank(ahead_[*choice].part) < AutoplayTarget::kNeeded) return choice;
        // Let this one go: it drops out of the choice now and for the rest of the level.
        letGo_[tallyIndex_[*choice]] = true;
        ++skippedHere_;
        ++skippedTotal_;
        // The same index is erased from all three vectors; otherwise `SteeringMove` would read the
        // offset of a different item.
        ahead_.erase(ahead_.begin() + static_cast<std::ptrdiff_t>(*choice));
        offsets_.erase(offsets_.begin() + static_cast<std::ptrdiff_t>(*choice));
        tallyIndex_.erase(tallyIndex_.begin() + static_cast<std::ptrdiff_t>(*choice));
    }
}

// The search runs again on each call until a player is found, and after `OnLevelUnloaded` has
// emptied the reference.
PlayerRoadFollower* AutoplayPlayer::Player() {
    if (!player_) player_ = engine::FindFirstObjectOfType<PlayerRoadFollower>();
    return player_.Get();
}

engine::Vec2 AutoplayPlayer::Home() const {
    const engine::Application& app = engine_.GetApplication();
    return {app.ScreenWidth() * 0.5f, app.ScreenHeight() * 0.35f};
}

// `finger_` is the last position queued: moves are relative to it, and a lift happens where the
// finger was.
void AutoplayPlayer::Queue(engine::PointerEvent::Kind kind, engine::Vec2 position) {
    finger_ = position;
    engine_.GetInput().Queue(engine::PointerEvent{kind, kPointerId, position});
}

void AutoplayPlayer::Update() {
    // Runs ahead of the early returns, so that items taken while a screen has the finger are
    // counted too.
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
    // Press, drag start and steering each take a frame of their own, one event at a time.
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
    // `inputFactor_` was set by the `SteeringMove` call just above, so the order matters. At 0.01
    // units per pixel, a move of 0.05 becomes 5 pixels.
    const float pixels = *move / inputFactor_;
    const float width = static_cast<float>(engine_.GetApplication().ScreenWidth());
    const float x = finger_.x + pixels;
    // On a screen 1000 pixels wide the finger stays between 100 and 900. The step that would leave
    // this band is dropped, not saved: the target is an absolute offset, so the remaining distance
    // is worked out anew once the drag has restarted.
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
    BaseRoadMovementController* controller = player ? ControllerInControl(*player) : nullptr;
    engine::SplineFollower* marker = controller ? controller->splineFollower() : nullptr;
    if (!marker || !player->BaseCharacter()) {
        targetOffset_.reset();
        return std::nullopt;
    }
    inputFactor_ = InputFactorOf(*controller);
    const engine::Transform& frame = *marker->GetTransform();
    const engine::Vec3 base = frame.InverseTransformPoint(player->BaseCharacter()->Position());
    targetOffset_ = 0.0f;  // the middle, unless an item is wanted

    if (mode_ != AutoplayMode::Neglect && !CrossesDownTheMiddle(*controller)) {
        nextIndex_ = NextAhead(frame, base);
        next_ = nextIndex_ ? obstacles_[*nextIndex_].kind : NextObstacle::None;
        // Members, so that a steady frame allocates nothing.
        ahead_.clear();
        offsets_.clear();
        tallyIndex_.clear();
        const std::vector<CollectableTally::Item>& items = tally_.Items();
        letGo_.resize(items.size(), false);
        for (size_t i = 0; i < items.size(); ++i) {
            // `letGo_` shares its index with the tally's items, not with `ahead_`, which holds
            // only the items that pass this test.
            if (!CollectableTally::Available(items[i]) || letGo_[i]) continue;
            const engine::Vec3 local = frame.InverseTransformPoint(items[i].collectable->GetTransform()->Position());
            // Reach is judged relative to the base character, but `offsets_` keeps the plain
            // road-frame x, because the target is compared with `base.x` below.
            ahead_.push_back({items[i].part, local.z - base.z, local.x - base.x});
            offsets_.push_back(local.x);
            tallyIndex_.push_back(i);
        }
        const std::optional<size_t> choice = ChooseItem();
        if (choice) targetOffset_ = offsets_[*choice];
    }

    const float remaining = *targetOffset_ - base.x;
    const float limit = kMaxSidewaysSpeed * engine_.GetTime().DeltaTime();
    // With 1.0 unit remaining and a 0.02 s frame, the share asks for 0.2 but the limit is 4 * 0.02
    // = 0.08. With 0.3 remaining it asks for 0.06, which passes uncapped, so the approach slows
    // near the target.
    return std::clamp(remaining * kSteerShare, -limit, limit);
}

}  // namespace puffrun
