#pragma once
// A trigger volume in the level that switches every joint of the player to loose, limited or ragdoll
// limits when a collider of the player enters. It stays armed: each bone that enters restarts the
// limit routines.
//   {"type": "TolvarGames.GamePlay.Player.Physics.JointLimitTrigger", "fields": {"limitType": "limited"}}
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace TolvarGames::GamePlay::Player::Physics {

class JointLimitTrigger : public engine::Component {
public:
    enum class LimitType : int32_t { free = 0, limited = 1, ragdoll = 2 };

    void OnEnable() override { canEnter = true; }
    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::FieldSet<JointLimitTrigger>& fields) {
        fields.Optional("limitType", &JointLimitTrigger::limitType);
    }

    LimitType limitType = LimitType::free;
    bool canEnter = true;
};

}  // namespace TolvarGames::GamePlay::Player::Physics

template <>
struct engine::EnumNames<TolvarGames::GamePlay::Player::Physics::JointLimitTrigger::LimitType> {
    using LimitType = TolvarGames::GamePlay::Player::Physics::JointLimitTrigger::LimitType;
    static constexpr std::array values{std::pair{LimitType::free, std::string_view("free")},
                                       std::pair{LimitType::limited, std::string_view("limited")},
                                       std::pair{LimitType::ragdoll, std::string_view("ragdoll")}};
};
