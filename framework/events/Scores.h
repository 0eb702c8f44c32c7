#pragma once

namespace TolvarGames::Events {

// The score system's figures at the time of an event.
struct Scores {
    double currentScore = 0;
    double previousScore = 0;
    double finalScore = 0;
    double bestScore = 0;
};

}  // namespace TolvarGames::Events
