/*
 * Fills single-digit placeholders in one left-to-right pass; inserted text is not scanned again,
 * so braces inside an argument stay as they are.
 */
#include "engine/core/Format.h"

namespace engine::detail {

std::string FormatPositional(std::string_view pattern, const std::string* args, size_t count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '0' &&
            pattern[i + 1] <= '9') {
            // With one argument, "{0}{1}" becomes that argument followed by a literal "{1}".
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
