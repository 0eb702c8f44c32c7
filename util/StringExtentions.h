#pragma once
#include <string>
#include <string_view>

namespace TolvarGames::Utilities {

class StringExtentions {
public:
    // The text after the last '.', or all of it when there is no '.': full type name to short name.
    static std::string GetLastType(std::string_view fullTypeName) {
        const size_t dot = fullTypeName.rfind('.');
        return std::string(dot == std::string_view::npos ? fullTypeName : fullTypeName.substr(dot + 1));
    }
};

}  // namespace TolvarGames::Utilities
