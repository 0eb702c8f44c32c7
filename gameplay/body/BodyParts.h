#pragma once
// The five body parts. They add nothing to BaseBodyPart: each type exists so that the body controller
// holds every part by its own kind and content cannot wire an arm where a leg belongs. `bodyPart`
// starts as the part's own kind.
//   {"type": "TolvarGames.GamePlay.Player.Body.Core", "fields": {"targetFollower": ["Physical/Hips"]}}
#include "gameplay/body/BaseBodyPart.h"

namespace TolvarGames::GamePlay::Player::Body {

class Core final : public BaseBodyPart {
public:
    Core() { bodyPart = BodyPart::Core; }
    static void DeclareFields(engine::FieldSet<Core>& fields) { DeclareBodyPartFields(fields); }
};

class LeftArm final : public BaseBodyPart {
public:
    LeftArm() { bodyPart = BodyPart::LeftArm; }
    static void DeclareFields(engine::FieldSet<LeftArm>& fields) { DeclareBodyPartFields(fields); }
};

class RightArm final : public BaseBodyPart {
public:
    RightArm() { bodyPart = BodyPart::RightArm; }
    static void DeclareFields(engine::FieldSet<RightArm>& fields) { DeclareBodyPartFields(fields); }
};

class LeftLeg final : public BaseBodyPart {
public:
    LeftLeg() { bodyPart = BodyPart::LeftLeg; }
    static void DeclareFields(engine::FieldSet<LeftLeg>& fields) { DeclareBodyPartFields(fields); }
};

class RightLeg final : public BaseBodyPart {
public:
    RightLeg() { bodyPart = BodyPart::RightLeg; }
    static void DeclareFields(engine::FieldSet<RightLeg>& fields) { DeclareBodyPartFields(fields); }
};

}  // namespace TolvarGames::GamePlay::Player::Body
