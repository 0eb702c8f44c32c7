#pragma once
// Standard Base64 (RFC 4648, with padding), for the save backup in the preferences store.
#include <optional>
#include <string>
#include <string_view>

namespace TolvarGames::Save {

class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // Nothing when the text is not well-formed Base64.
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace TolvarGames::Save
