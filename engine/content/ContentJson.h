#pragma once
// Reads the JSON text of a content file. Beyond the parser's own errors (given with its line and
// column), a number too large for any type and nesting deeper than kMaxJsonDepth are refused with
// the JSON location of the value, so that later reading (recursive by nature) never meets them.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Levels of arrays and objects inside each other in one file. Content nests a few dozen deep.
constexpr int kMaxJsonDepth = 256;

// Throws ContentError naming `file`.
nlohmann::json ParseContentJson(std::string_view text, const std::string& file);

}  // namespace engine
