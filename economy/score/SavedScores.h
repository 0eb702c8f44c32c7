#pragma once
// The saved pair of the score system: the last final score and the best one.
#include <tuple>
#include <utility>

namespace TolvarGames::Score {

class SavedScores {
public:
    // FinalScore becomes `currentScore`; BestScore rises to it when it is higher.
    void Add(double currentScore) {
        FinalScore = currentScore;
        if (currentScore > BestScore) BestScore = currentScore;
    }
    void Reset() { FinalScore = BestScore = 0; }

    double FinalScore = 0;
    double BestScore = 0;

    static constexpr auto SaveMembers =
        std::tuple{std::pair{"FinalScore", &SavedScores::FinalScore}, std::pair{"BestScore", &SavedScores::BestScore}};
};

}  // namespace TolvarGames::Score
