#pragma once
// Positional message formatting: Format("Another instance of '{0}'", name).
// Placeholders {0}..{9} take the arguments in order; anything else is copied as is.
#include <array>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
template <class T>
std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
        return std::string(std::string_view(value));
    } else {
        // The classic culture, not the process-wide one: a locale set by the host or a library
        // would write 1.5 as "1,5" and 12345 as "12.345" (file names are made with this too).
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << value;
        return out.str();
    }
}
std::string FormatPositional(std::string_view pattern, const std::string* args, size_t count);
}  // namespace detail

// A number with a fixed count of decimals and a '.' whatever the process locale ("1.250").
std::string FixedDecimals(double value, int decimals);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::array<std::string, sizeof...(Args)> texts{detail::ToText(args)...};
    return detail::FormatPositional(pattern, texts.data(), texts.size());
}

}  // namespace engine
