#pragma once
// A built-in player that plays through the real touch path: it queues pointer events on the
// engine's input, so the UI event system and the game's InputListener see a finger as they would
// on a phone. Once the player is ready it presses, starts a drag (a short upward move, which does
// not steer), and from then on moves the finger sideways each frame toward the collectable it
// wants, or back to the middle of the road when none is in reach. A finger that nears the screen's
// edge is lifted and pressed again in the middle. When the level system unloads a level, the finger
// is lifted and the next level's player and collectables are taken up once it is loaded.
//
// It heads for the items the next obstacle ahead will spend (arms before bars, legs before stairs,
// the core before a head obstacle) and crosses bars and stairs down their middle. Told to neglect
// the body, it steers straight down the middle of every road part and reaches for nothing. Told to
// skip K, it plays as usual but lets the first K items each obstacle needs go by (as a player who
// misses them would), heading for the next best instead: the most it can skip and still win is the
// level's margin.
//
// It decides at the end of each frame (after that frame's physics), so the next frame dispatches
// the freshest move. Its pointer id differs from the mouse's, so a user may touch as well.
#include <optional>
#include <vector>

#include "app/AutoplayTarget.h"
#include "app/AutoplayScreens.h"
#include "app/CollectableTally.h"
#include "engine/core/Engine.h"
#include "framework/events/LevelEvents.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace puffrun {

enum class AutoplayMode { Play, Neglect, Skip };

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

    // Tracks the level's collectables as they are now and starts listening for the player. `skip`:
    // in the Skip mode, how many of the items each obstacle needs are let go before it.
    explicit AutoplayPlayer(engine::Engine& engine, AutoplayMode mode = AutoplayMode::Play, int skip = 0);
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
    // The obstacle it last prepared for (None before the run, past the last one, and in neglect).
    NextObstacle Next() const { return next_; }
    // Items let go so far in the Skip mode, over the level.
    int Skipped() const { return skippedTotal_; }
    const AutoplayScreens& Screens() const { return screens_; }

    void OnPlayerReady(const TolvarGames::Events::PlayerReadyEvent& obj);
    void OnLevelUnloaded(const TolvarGames::Events::LevelUnloadedEvent& obj);
    void OnLevelLoaded(const TolvarGames::Events::LevelLoadedEvent& obj);

private:
    // Where an obstacle of the level starts.
    struct Obstacle {
        engine::Ref<engine::Transform> where;
        NextObstacle kind = NextObstacle::None;
    };

    TolvarGames::GamePlay::Road::PlayerRoadFollower* Player();
    void FindObstacles();
    template <class Controller>
    void AddSections(NextObstacle kind);
    // The nearest obstacle ahead: its index in obstacles_, empty past the last one.
    std::optional<size_t> NextAhead(const engine::Transform& roadFrame, const engine::Vec3& base) const;
    // The item to head for among ahead_ (an index into it), letting needed ones go while the skip
    // allows.
    std::optional<size_t> ChooseItem();
    // The sideways move (world units) the finger asks for this frame; empty while nobody steers.
    std::optional<float> SteeringMove();
    void Queue(engine::PointerEvent::Kind kind, engine::Vec2 position);
    engine::Vec2 Home() const;

    engine::Engine& engine_;
    AutoplayMode mode_;
    int skip_ = 0;
    int hook_ = 0;
    std::vector<Obstacle> obstacles_;
    NextObstacle next_ = NextObstacle::None;
    std::optional<size_t> nextIndex_;     // which obstacle next_ is
    std::optional<size_t> skippingFor_;  // the obstacle the skipped count below belongs to
    int skippedHere_ = 0;
    int skippedTotal_ = 0;
    std::vector<bool> letGo_;  // per tally item: skipped, never to be headed for again
    float inputFactor_ = 0;  // world units per pixel of the controller steered last
    CollectableTally tally_;
    AutoplayScreens screens_{engine_};
    engine::Ref<TolvarGames::GamePlay::Road::PlayerRoadFollower> player_;
    bool ready_ = false;
    bool pressed_ = false;
    bool dragging_ = false;
    engine::Vec2 finger_{0, 0};
    std::optional<float> targetOffset_;
    // The items ahead and their offsets, kept between frames so that steering allocates nothing.
    std::vector<CollectableAhead> ahead_;
    std::vector<float> offsets_;
    std::vector<size_t> tallyIndex_;
};

}  // namespace puffrun
