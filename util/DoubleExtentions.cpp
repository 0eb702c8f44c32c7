#include "util/DoubleExtentions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "util/ExtentionHelpers.h"

namespace TolvarGames::Utilities {

const std::array<std::string, ExtentionHelpers::kAbbreviationCount>& ExtentionHelpers::CURRENCY_ABBREVATIONS() {
    // Built once, on the first call; five single letters and 26 * 26 pairs fill the array exactly.
    static const auto table = [] {
        std::array<std::string, kAbbreviationCount> suffixes;
        size_t index = 0;
        for (const char* single : {"k", "m", "b", "t", "q"}) suffixes[index++] = single;
        for (char first = 'a'; first <= 'z'; ++first)
            for (char second = 'a'; second <= 'z'; ++second) suffixes[index++] = std::string{first, second};
        return suffixes;
    }();
    return table;
}

namespace {

// The digits of a whole number, with its sign. Neither printf nor streams are used: both follow the
// process locale, which may put a ',' where the counters show '.'.
std::string WholeDigits(double whole) {
    char buffer[400];
    if (std::fabs(whole) < 1e18) {
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(whole));
        return std::string(buffer, written.ptr);
    }
#if defined(__cpp_lib_to_chars)
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return std::string(buffer, written.ptr);
#else
    // A library without float to_chars: "%.0f" writes no decimal point and no grouping, so the
    // locale has nothing to change in it.
    std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    return buffer;
#endif
}

}  // namespace

// std::round rounds half away from zero, as the "N0" and "0.00" patterns do, and stays exact where
// floor(x + 0.5) does not (from 2^52 up the sum itself rounds: 2^53 - 1 came out as 2^53).
std::string DoubleExtentions::FormatWhole(double num) {
    if (!std::isfinite(num)) return std::isnan(num) ? "NaN" : (num > 0 ? "Infinity" : "-Infinity");
    std::string text = WholeDigits(std::round(num));
    return text == "-0" ? "0" : text;
}

std::string DoubleExtentions::FormatGrouped(double num) {
    std::string digits = FormatWhole(num);
    if (!std::isfinite(num)) return digits;
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: for 1234567 before i = 1
        // and i = 4.
        if (i != 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return negative ? "-" + grouped : grouped;
}

std::string DoubleExtentions::AbbrivateNum(double num) {
    if (!(num >= 1000)) return FormatGrouped(num);  // below 1000, negatives and NaN
    if (std::isinf(num)) return FormatWhole(num);
    constexpr double kLnThousand = 6.907755278982137;
    const auto power = std::max(1L, static_cast<long>(std::log(num) / kLnThousand));
    const auto& suffixes = ExtentionHelpers::CURRENCY_ABBREVATIONS();
    // Past the table's end (beyond 1000^681, far over any double's reach of money) keep the last.
    const size_t suffix = std::min<size_t>(static_cast<size_t>(power), suffixes.size()) - 1;
    const double scaled = num / std::pow(1000.0, static_cast<double>(power));
    // Two decimals ("0.00"): the scaled number in hundredths, a whole number from 100 to 100000,
    // with the point put in by hand.
    std::string text = WholeDigits(std::round(scaled * 100));
    while (text.size() < 3) text.insert(0, 1, '0');
    text.insert(text.size() - 2, 1, '.');
    text = text.substr(0, 4);
    while (!text.empty() && text.front() == '.') text.erase(0, 1);
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text + suffixes[suffix];
}

}  // namespace TolvarGames::Utilities
