#pragma once
// The five inflatable parts of the body, and `All` for an item that inflates every one of them.
// The values are stored in content and saved data as names; there is deliberately no 1.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/content/Fields.h"

namespace TolvarGames::GamePlay::Player::Body {

enum class BodyPart : int32_t { Core = 0, LeftArm = 2, RightArm = 3, LeftLeg = 4, RightLeg = 5, All = 6 };

}  // namespace TolvarGames::GamePlay::Player::Body

template <>
struct engine::EnumNames<TolvarGames::GamePlay::Player::Body::BodyPart> {
    using BodyPart = TolvarGames::GamePlay::Player::Body::BodyPart;
    static constexpr std::array values{std::pair{BodyPart::Core, std::string_view("Core")},
                                       std::pair{BodyPart::LeftArm, std::string_view("LeftArm")},
                                       std::pair{BodyPart::RightArm, std::string_view("RightArm")},
                                       std::pair{BodyPart::LeftLeg, std::string_view("LeftLeg")},
                                       std::pair{BodyPart::RightLeg, std::string_view("RightLeg")},
                                       std::pair{BodyPart::All, std::string_view("All")}};
};
