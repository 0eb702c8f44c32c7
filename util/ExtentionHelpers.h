#pragma once
// Shared tables of the extension helpers.
#include <array>
#include <string>

namespace TolvarGames::Utilities {

class ExtentionHelpers {
public:
    // Suffixes of abbreviated amounts: entry n - 1 stands for 1000 to the power n. "k", "m", "b",
    // "t", "q", then every two-letter lower-case pair in alphabetical order ("aa" ... "zz").
    static constexpr size_t kAbbreviationCount = 5 + 26 * 26;
    static const std::array<std::string, kAbbreviationCount>& CURRENCY_ABBREVATIONS();
};

}  // namespace TolvarGames::Utilities
