/*
 * Turns doubles into texts for counters. Values below 1000 go through FormatGrouped, which puts
 * commas into the digits that FormatWhole produces. Larger finite values are divided by a power of
 * 1000, cut to four characters and given a suffix from the shared table.
 */
#include "util/DoubleExtentions.h"

#include <algorithm>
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

// Rounds half away from zero, as the "N0" and "0.00" patterns do.
double RoundHalfAway(double value) { return value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5); }

}  // namespace

std::string DoubleExtentions::FormatWhole(double num) {
    if (!std::isfinite(num)) return std::isnan(num) ? "NaN" : (num > 0 ? "Infinity" : "-Infinity");
    // The largest double has 309 digits before the point, so sign, digits and terminator fit.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", RoundHalfAway(num));
    std::string text = buffer;
    // A value such as -0.3 rounds to negative zero, which is printed with its sign.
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
    // The quotient may fall just under 1 for values near 1000; the lower bound keeps the index
    // below from wrapping around.
    const auto power = std::max(1L, static_cast<long>(std::log(num) / kLnThousand));
    const auto& suffixes = ExtentionHelpers::CURRENCY_ABBREVATIONS();
    // Past the table's end (beyond 1000^681, far over any double's reach of money) keep the last.
    const size_t suffix = std::min<size_t>(static_cast<size_t>(power), suffixes.size()) - 1;
    const double scaled = num / std::pow(1000.0, static_cast<double>(power));
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", RoundHalfAway(scaled * 100) / 100);
    // Cuts without rounding again: "1.50" stays, "12.35" becomes "12.3", and "123.46" becomes
    // "123.", whose point is then stripped.
    std::string text = std::string(buffer).substr(0, 4);
    while (!text.empty() && text.front() == '.') text.erase(0, 1);
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text + suffixes[suffix];
}

}  // namespace TolvarGames::Utilities
