/*
 * Defines the kinds of music and pairs each value with its text name for the engine.
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/content/Fields.h"

namespace TolvarGames::AudioSystems {

enum class MusicType { None = 0, Music1 = 1 };

}  // namespace TolvarGames::AudioSystems

template <>
struct engine::EnumNames<TolvarGames::AudioSystems::MusicType> {
    using T = TolvarGames::AudioSystems::MusicType;
    // A new kind needs a pair here as well as its enumerator.
    static constexpr std::array values{std::pair{T::None, std::string_view("None")},
                                       std::pair{T::Music1, std::string_view("Music1")}};
};
