#pragma once
// The range every currency amount, score and reward stays in: finite, never below 0, never above
// kMax. Requests beyond it saturate instead of reaching infinity, so arithmetic on amounts never
// yields NaN and every amount can be saved and shown as a number.
namespace TolvarGames::Economy {

class AmountLimits {
public:
    // 2^53 - 1 (9,007,199,254,740,991, "9.01q" on a counter): the largest whole number a double
    // counts exactly, so adding one coin or one point is never lost to rounding below it.
    static constexpr double kMax = 9007199254740991.0;

    // `value` clamped to [0, kMax] (+infinity gives kMax, -infinity 0); NaN gives `ifNaN`.
    static constexpr double Saturate(double value, double ifNaN = 0) {
        if (value != value) return ifNaN;  // NaN
        return value < 0 ? 0 : (value > kMax ? kMax : value);
    }
    // `amount` + `more`, saturated; a NaN `more` leaves `amount` as it is.
    static constexpr double Add(double amount, double more) {
        return Saturate(amount + more, Saturate(amount));
    }
};

}  // namespace TolvarGames::Economy
