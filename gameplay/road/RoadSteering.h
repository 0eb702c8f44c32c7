#pragma once
// The steering step every player movement controller runs each physics step while in control, with
// its own forward speed and forward-offset decay (the input factor is applied when input arrives).
//
// In the road frame F (the spline follower's transform): the base character's sideways offset is
// pulled 6 % towards the physical character and gets the pending input, damped linearly from full
// at a sideways gap of lateralMovementSlowDownTreshold to nothing at lateralMovementStopTreshold,
// then clamped to the part's limits; the follow speed falls linearly from `forwardSpeed` at a
// forward lag of forwardMovementSlowDownTreshold to 0 at forwardMovementStopTreshold; the base
// character is placed at F + right x offset + forward x forward offset with F's rotation, and the
// forward offset decays by `forwardOffsetDecay` of itself.
#include "engine/core/Transform.h"
#include "engine/core/Types.h"
#include "engine/spline/SplineFollower.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace TolvarGames::GamePlay::Road {

class RoadSteering {
public:
    static constexpr float kLateralPull = 0.06f;

    struct Parameters {
        float forwardSpeed = 0;        // follow speed at zero lag
        float forwardOffsetDecay = 0;  // fraction of the forward offset removed per step
        engine::Vec2 leftRightOffset{0, 0};
    };

    // How far the physical character lags behind the base character along the road frame's forward
    // axis (negative when it is ahead): what slows the follow speed.
    static float ForwardLag(const engine::Transform& roadFrame, const engine::Transform& physicalCharacter,
                            const engine::Transform& baseCharacter);

    // Measures the base character in the new road frame, so a hand-over causes no jump.
    void Start(const engine::Transform& roadFrame, const engine::Transform& baseCharacter);
    void AddInput(float worldUnits) { lateralAddition += worldUnits; }
    void Step(const Parameters& parameters, const PlayerRoadFollower& player, engine::SplineFollower& marker,
              const engine::Transform& physicalCharacter, engine::Transform& baseCharacter);

    float currentOffset = 0;    // along the road frame's right axis
    float lateralAddition = 0;  // input since the last step
    float currentZOffset = 0;   // along the road frame's forward axis; decays to 0
};

}  // namespace TolvarGames::GamePlay::Road
