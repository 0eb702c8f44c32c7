#pragma once

namespace TolvarGames::Windows {

// Which half of the loading cover's fade a loading operation plays.
enum class LoadingType : int {
    None = 0,      // no fade in, no fade out
    InAndOut = 1,  // fade in before loading, fade out after
    InOnly = 2,    // fade in before loading only
    OutOnly = 3,   // fade out after loading only
};

inline bool FadesIn(LoadingType type) { return type == LoadingType::InAndOut || type == LoadingType::InOnly; }
inline bool FadesOut(LoadingType type) { return type == LoadingType::InAndOut || type == LoadingType::OutOnly; }

}  // namespace TolvarGames::Windows
