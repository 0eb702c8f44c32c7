/*
 * Defines the kinds of sound and pairs each value with its text name for the engine, so that a
 * kind can be matched to text such as "ButtonClick".
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/content/Fields.h"

namespace TolvarGames::AudioSystems {

// The numbers are written out so that inserting a kind does not shift the others.
enum class SoundType { None = 0, ButtonClick = 1, ToggleButtonEnabled = 2, ToggleButtonDisabled = 3, CurrencyUpdate = 4 };

}  // namespace TolvarGames::AudioSystems

template <>
struct engine::EnumNames<TolvarGames::AudioSystems::SoundType> {
    using T = TolvarGames::AudioSystems::SoundType;
    // Keep one pair for each enumerator above.
    static constexpr std::array values{std::pair{T::None, std::string_view("None")},
                                       std::pair{T::ButtonClick, std::string_view("ButtonClick")},
                                       std::pair{T::ToggleButtonEnabled, std::string_view("ToggleButtonEnabled")},
                                       std::pair{T::ToggleButtonDisabled, std::string_view("ToggleButtonDisabled")},
                                       std::pair{T::CurrencyUpdate, std::string_view("CurrencyUpdate")}};
};
