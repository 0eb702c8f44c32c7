#pragma once
// Number texts for counters. Formatting uses one fixed culture ("." decimal separator, "," group
// separator) so that shown and saved texts never depend on the machine's locale.
#include <string>

namespace TolvarGames::Utilities {

class DoubleExtentions {
public:
    // 999 -> "999", 1500 -> "1.50k", 123456 -> "123k", 999999 -> "1000k", 1e18 -> "1.00aa". Below
    // 1000 (negatives included) the number is shown whole with digit grouping: -1234 -> "-1,234".
    static std::string AbbrivateNum(double num);

    // The number rounded to a whole and grouped in thousands ("N0"): 1234567.6 -> "1,234,568".
    static std::string FormatGrouped(double num);
    // The number rounded to a whole, without grouping: 1234.4 -> "1234".
    static std::string FormatWhole(double num);
};

}  // namespace TolvarGames::Utilities
