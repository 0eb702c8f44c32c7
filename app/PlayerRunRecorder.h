#pragma once
// Watches the level's player every physics step and sums up its run for the report's `player`
// section: the distance its road markers travelled, the road parts that carried it, the
// collectables taken per body part, the follow speed (mean and minimum while running) and the
// largest forward lag of the physical character behind the base character, both as the steering
// reads them. Rates, alive and following are read when the report is made, and so is the outcome:
// how the player controller's ending sequence ended the run (won, or failed and why), on the last
// road part that carried the player.
//
// It reads the road right after the spline followers have advanced (its hook joins that phase
// after theirs), so it sees each step's marker and lag exactly as that step's steering does, and
// the follow speed right after the steering has set it, before a hand-over in the step's trigger
// callbacks can replace the controller.
//
// Each level the level system loads brings its own player: the recorder starts over with it, so the
// section describes the player of the last level played.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CollectableTally.h"
#include "engine/core/Engine.h"
#include "engine/spline/SplineFollower.h"
#include "framework/events/LevelEvents.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace puffrun {

class PlayerRunRecorder {
public:
    // Watches the first player road follower in the loaded scenes; tracks the collectables there now.
    // Later, it watches the player of every level loaded.
    explicit PlayerRunRecorder(engine::Engine& engine);
    ~PlayerRunRecorder();
    PlayerRunRecorder(const PlayerRunRecorder&) = delete;
    PlayerRunRecorder& operator=(const PlayerRunRecorder&) = delete;

    // A player has been watched (so there is something to report).
    bool HasPlayer() const { return hadPlayer_; }

    void OnLevelLoaded(const TolvarGames::Events::LevelLoadedEvent& event);

    // One physics step's samples; the hooks call them.
    void SampleRoad();
    void SampleSpeed();

    float Distance() const;
    int RoadParts() const { return static_cast<int>(parts_.size()); }
    int SpeedSamples() const { return speedSamples_; }
    float MeanFollowSpeed() const { return speedSamples_ ? static_cast<float>(speedSum_ / speedSamples_) : 0; }
    float MinFollowSpeed() const { return minSpeed_; }
    float MaxLag() const { return maxLag_; }
    const CollectableTally& Tally() const { return tally_; }

    // The report's `player` section.
    nlohmann::json Report() const;
    // Its `outcome`: result, cause, roadPart and seconds.
    nlohmann::json Outcome() const;

private:
    // A road part's marker and how far along its spline it carried the player.
    struct Part {
        engine::Ref<engine::SplineFollower> marker;
        float distance = 0;
    };
    // Room made up front, so that a running level records without allocating.
    static constexpr size_t kReservedParts = 256;
    static constexpr size_t kReservedNameLength = 128;

    // Starts over with the first player follower and the collectables in the loaded scenes now.
    void Track();

    engine::Engine& engine_;
    bool hadPlayer_ = false;
    int roadHook_ = 0;
    int speedHook_ = 0;
    engine::Ref<TolvarGames::GamePlay::Road::PlayerRoadFollower> follower_;
    engine::Ref<TolvarGames::GamePlay::Player::PlayerController> controller_;
    CollectableTally tally_;
    std::vector<Part> parts_;
    std::string lastPartName_;  // of the last part's root, kept should the part go
    double speedSum_ = 0;
    int speedSamples_ = 0;
    float minSpeed_ = 0;
    float maxLag_ = 0;
    bool lagSampled_ = false;
};

}  // namespace puffrun
