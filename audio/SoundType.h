/*
 * Defines the kinds a sound can have and the text name of each. Callers use the enum to ask for a
 * sound by kind, and the EnumNames specialization pairs every enumerator with its spelling. The
 * two lists are written separately, so a new kind needs an entry in both.
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/content/Fields.h"

namespace TolvarGames::AudioSystems {

// The interface sounds come first; the rest are the run's: the body's, the end of a level and the coins
// landing in their counter.
enum class SoundType {
    // Also passed by a caller that hands over the sound itself and needs no lookup by kind.
    None = 0,
    ButtonClick = 1,
    ToggleButtonEnabled = 2,
    ToggleButtonDisabled = 3,
    CurrencyUpdate = 4,
    ItemTaken = 5,
    PartFull = 6,
    BarRung = 7,
    StairStep = 8,
    HeadHit = 9,
    LavaBurn = 10,
    Fall = 11,
    LevelWon = 12,
    LevelFailed = 13,
    CoinLanded = 14
};

}  // namespace TolvarGames::AudioSystems

template <>
struct engine::EnumNames<TolvarGames::AudioSystems::SoundType> {
    using T = TolvarGames::AudioSystems::SoundType;
    // The array takes its length from the list, so the array itself raises no error when a kind is
    // left out. Each name is wrapped in string_view because the deduction needs all pairs to have
    // the same type, and bare literals of different lengths would differ.
    static constexpr std::array values{std::pair{T::None, std::string_view("None")},
                                       std::pair{T::ButtonClick, std::string_view("ButtonClick")},
                                       std::pair{T::ToggleButtonEnabled, std::string_view("ToggleButtonEnabled")},
                                       std::pair{T::ToggleButtonDisabled, std::string_view("ToggleButtonDisabled")},
                                       std::pair{T::CurrencyUpdate, std::string_view("CurrencyUpdate")},
                                       std::pair{T::ItemTaken, std::string_view("ItemTaken")},
                                       std::pair{T::PartFull, std::string_view("PartFull")},
                                       std::pair{T::BarRung, std::string_view("BarRung")},
                                       std::pair{T::StairStep, std::string_view("StairStep")},
                                       std::pair{T::HeadHit, std::string_view("HeadHit")},
                                       std::pair{T::LavaBurn, std::string_view("LavaBurn")},
                                       std::pair{T::Fall, std::string_view("Fall")},
                                       std::pair{T::LevelWon, std::string_view("LevelWon")},
                                       std::pair{T::LevelFailed, std::string_view("LevelFailed")},
                                       std::pair{T::CoinLanded, std::string_view("CoinLanded")}};
};
