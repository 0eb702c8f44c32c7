#pragma once
// A built-in player that plays through the real touch path: it queues pointer events on the
// engine's input, so the UI event system and the game's InputListener see a finger as they would
// on a phone. Once the player is ready it presses, starts a drag (a short upward move, which does
// not steer), and from then on moves the finger sideways each frame toward the collectable it
// wants, or back to the middle of the road when none is in reach. A finger that nears the screen's
// edge is lifted and pressed again in the middle.
//
// It decides at the end of each frame (after that frame's physics), so the next frame dispatches
// the freshest move. Its pointer id differs from the mouse's, so a user may touch as well.
#include <optional>

#include "app/AutoplayScreens.h"
#include "app/CollectableTally.h"
#include "engine/core/Engine.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace puffrun {

class AutoplayPlayer {
public:
    static constexpr int kPointerId = 9;
    // Share of the remaining sideways distance asked for per frame, and the fastest sideways move
    // (world units per second) the finger asks for, so the physical body can keep up.
    static constexpr float kSteerShare = 0.2f;
    static constexpr float kMaxSidewaysSpeed = 4;
    // The upward move that starts the drag: past the event system's drag threshold.
    static constexpr float kDragStartPixels = 16;
    // Share of the screen width kept free at each side before the finger is pressed anew.
    static constexpr float kEdgeMargin = 0.1f;

    // Tracks the level's collectables as they are now and starts listening for the player.
    explicit AutoplayPlayer(engine::Engine& engine);
    ~AutoplayPlayer();
    AutoplayPlayer(const AutoplayPlayer&) = delete;
    AutoplayPlayer& operator=(const AutoplayPlayer&) = delete;

    // One decision; the frame hook calls it at the end of every frame.
    void Update();

    bool PlayerReady() const { return ready_; }
    bool Pressed() const { return pressed_; }
    // The road frame's sideways offset the finger steers toward; empty while it does not steer.
    std::optional<float> TargetOffset() const { return targetOffset_; }
    const CollectableTally& Tally() const { return tally_; }
    const AutoplayScreens& Screens() const { return screens_; }

    void OnPlayerReady(const TolvarGames::Events::PlayerReadyEvent& obj);

private:
    TolvarGames::GamePlay::Road::PlayerRoadFollower* Player();
    // The sideways move (world units) the finger asks for this frame; empty while nobody steers.
    std::optional<float> SteeringMove();
    void Queue(engine::PointerEvent::Kind kind, engine::Vec2 position);
    engine::Vec2 Home() const;

    engine::Engine& engine_;
    int hook_ = 0;
    CollectableTally tally_;
    AutoplayScreens screens_{engine_};
    engine::Ref<TolvarGames::GamePlay::Road::PlayerRoadFollower> player_;
    bool ready_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    engine::Vec2 finger_{0, 0};
    std::optional<float> targetOffset_;
};

}  // namespace puffrun
