#pragma once
// When lava burns, for the lava pools and the level-end run alike: each physics step in the lava
// adds its length to the time in lava, and a burn comes on the step whose time is more than the
// interval (exactly the interval is not enough); the time then starts again from 0.
//
// The time adds up in double and is compared with a margin of kSameTime: an interval authored in
// decimals (0.55) is no exact binary number and neither are the steps (0.05), so a sum that is the
// interval in decimals lands a hair above or below it (eleven steps of 0.05 added in floats make
// 0.55000001, which would burn a step early). Within a microsecond of the interval counts as the
// interval itself: a physics step is at least 0.1 ms, far above that margin, and double sums drift
// far less.
namespace TolvarGames::GamePlay::Obstacles {

inline constexpr double kSameTime = 1e-6;  // seconds

// One physics step of `stepSeconds` in the lava: true when it brings a burn (and `timeInLava` is
// then back at 0).
inline bool AddLavaStep(double& timeInLava, double stepSeconds, double intervalSeconds) {
    timeInLava += stepSeconds;
    if (timeInLava <= intervalSeconds + kSameTime) return false;
    timeInLava = 0;
    return true;
}

}  // namespace TolvarGames::GamePlay::Obstacles
