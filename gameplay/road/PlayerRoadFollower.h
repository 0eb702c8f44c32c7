/*
 * Holds the tuning data that section controllers draw on while they move the player. Content fills
 * the fields by name through DeclareFields, and controllers read them through const getters. A
 * section controller fetches the two transforms once, when it takes control, but asks for its
 * forward speed on each physics step.
 */
#pragma once
// The player as a road follower: the two characters the controllers read and place, and the speed
// settings they steer with. All authored, read-only at run time.
//   {"type": "TolvarGames.GamePlay.Road.PlayerRoadFollower",
//    "fields": {"physicalCharacter": "Physical", "baseCharacter": "Base", "defaultMaxForwardSpeed": 6}}
#include "engine/content/Fields.h"
#include "engine/core/Transform.h"
#include "gameplay/road/BaseRoadFollower.h"

namespace TolvarGames::GamePlay::Road {

class PlayerRoadFollower : public BaseRoadFollower {
public:
    // Where the physical body actually is, and the animated figure the controllers place.
    engine::Transform* PhysicalCharacter() const { return physicalCharacter.Get(); }
    engine::Transform* BaseCharacter() const { return baseCharacter.Get(); }

    // The bar, stair and level-end controllers don't use this for their ForwardSpeed; they pick
    // the bar or stair value below. They also hand the whole follower to the steering step, so
    // every getter here is within its reach.
    float maxForwardSpeed() const { return defaultMaxForwardSpeed; }
    float forwardMovementSlowDownTreshold() const { return defaultForwardMovementSlowDownTreshold; }
    float forwardMovementStopTreshold() const { return defaultForwardMovementStopTreshold; }
    float lateralSpeed() const { return defaultLateralSpeed; }
    float lateralMovementSlowDownTreshold() const { return defaultLateralMovementSlowDownTreshold; }
    float lateralMovementStopTreshold() const { return defaultLateralMovementStopTreshold; }
    float barForwardSpeed() const { return barDefaultMaxForwardSpeed; }
    float barLateralSpeed() const { return barDefaultLateralSpeed; }
    float stairForwardSpeed() const { return stairDefaultMaxForwardSpeed; }

    // The strings are the keys used in content, so their spelling, "Treshold" included, has to
    // stay in step with the authored files. An optional key left out keeps the initializer given
    // at the member below.
    static void DeclareFields(engine::FieldSet<PlayerRoadFollower>& fields) {
        fields.Required("physicalCharacter", &PlayerRoadFollower::physicalCharacter)
            .Required("baseCharacter", &PlayerRoadFollower::baseCharacter)
            .Optional("defaultMaxForwardSpeed", &PlayerRoadFollower::defaultMaxForwardSpeed)
            .Optional("defaultForwardMovementSlowDownTreshold",
                      &PlayerRoadFollower::defaultForwardMovementSlowDownTreshold)
            .Optional("defaultForwardMovementStopTreshold",
                      &PlayerRoadFollower::defaultForwardMovementStopTreshold)
            .Optional("defaultLateralSpeed", &PlayerRoadFollower::defaultLateralSpeed)
            .Optional("defaultLateralMovementSlowDownTreshold",
                      &PlayerRoadFollower::defaultLateralMovementSlowDownTreshold)
            .Optional("defaultLateralMovementStopTreshold",
                      &PlayerRoadFollower::defaultLateralMovementStopTreshold)
            .Optional("barDefaultMaxForwardSpeed", &PlayerRoadFollower::barDefaultMaxForwardSpeed)
            .Optional("barDefaultLateralSpeed", &PlayerRoadFollower::barDefaultLateralSpeed)
            .Optional("stairDefaultMaxForwardSpeed", &PlayerRoadFollower::stairDefaultMaxForwardSpeed);
    }

    // Either reference can yield null, in which case a section controller skips its whole physics
    // step. Controllers keep their own references from the moment they take control, so assigning
    // a new transform here does not reach one already in control.
    engine::Ref<engine::Transform> physicalCharacter;
    engine::Ref<engine::Transform> baseCharacter;
    float defaultMaxForwardSpeed = 6;
    float defaultForwardMovementSlowDownTreshold = 0.2f;
    float defaultForwardMovementStopTreshold = 0.8f;
    float defaultLateralSpeed = 7;
    float defaultLateralMovementSlowDownTreshold = 0.1f;
    float defaultLateralMovementStopTreshold = 0.7f;
    // Read again on each physics step of a bar section, so a new value takes effect at the next
    // step.
    float barDefaultMaxForwardSpeed = 6;
    float barDefaultLateralSpeed = 1;
    // Shared by two sections: stairs use it as it is, while the level-end run multiplies it by
    // 1.5, so the default 6 gives 9 there. Tuning the stairs therefore also changes the lava run.
    float stairDefaultMaxForwardSpeed = 6;
};

}  // namespace TolvarGames::GamePlay::Road
