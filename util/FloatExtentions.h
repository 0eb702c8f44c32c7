#pragma once
#include <algorithm>

namespace TolvarGames::Utilities {

class FloatExtentions {
public:
    // start + (end - start) * value with value clamped to [0, 1]; the product is taken in double, so
    // large currency amounts keep their precision.
    static double Lerp(float value, double start, double end) {
        const double t = std::clamp(static_cast<double>(value), 0.0, 1.0);
        return start + (end - start) * t;
    }
};

}  // namespace TolvarGames::Utilities
