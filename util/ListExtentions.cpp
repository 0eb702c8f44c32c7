#include "util/ListExtentions.h"

namespace TolvarGames::Utilities {

std::mt19937& ListExtentions::Random() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace TolvarGames::Utilities
