#include "engine/core/Format.h"

#include <charconv>
#include <cstdio>

namespace engine::detail {

std::string FormatPositional(std::string_view pattern, const std::string* args, size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            size_t index = static_cast<size_t>(pattern[i + 1] - '0');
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
    char text[400];  // the longest double in fixed notation with a few decimals
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) return "(a number too long to write)";
    return std::string(text, end);
#else
    // A library without float to_chars (the browser build's): its C library knows only the "C"
    // locale, so printf writes the '.' too.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
#endif
}

}  // namespace engine
