/*
 * Builds message text in one left-to-right pass that swaps numbered placeholders for ready-made
 * argument strings, and prints doubles through a stack buffer.
 */
#include "engine/core/Format.h"

#include <charconv>

namespace engine::detail {

std::string FormatPositional(std::string_view pattern, const std::string* args, size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            size_t index = static_cast<size_t>(pattern[i + 1] - '0');
            // An index without an argument falls through and is copied literally: with one
            // argument "x", "{0} {1}" gives "x {1}". Inserted text is never rescanned.
            if (index < count) {
                out += args[index];
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine::detail

namespace engine {

std::string FixedDecimals(double value, int decimals) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // 1e70 needs 71 digits, so it lands here.
    if (error != std::errc()) return "(a number beyond 64 characters)";
    return std::string(text, end);
}

}  // namespace engine
