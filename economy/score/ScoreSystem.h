#pragma once
// Counts a score in whole steps, remembers the score before the last step, and keeps the last final
// score and the best score saved under "Tolvar.Score.Scores". Every change is announced with a
// Scores snapshot.
#include "economy/AmountLimits.h"
#include "economy/score/SavedScores.h"
#include "framework/BaseSystem.h"
#include "framework/events/Scores.h"
#include "framework/save/SavedAsAttribute.h"

namespace TolvarGames::Score {

class ScoreSystem final : public Core::BaseSystem<ScoreSystem> {
public:
    static constexpr const char* kScoresKey = "Tolvar.Score.Scores";

    double CurrentScore() const { return currentScore; }
    // Stored within [0, Economy::AmountLimits::kMax]; NaN stores 0.
    void CurrentScore(double value) { currentScore = Economy::AmountLimits::Saturate(value); }
    double PreviousScore() const { return previousScore; }
    void PreviousScore(double value) { previousScore = value; }
    const SavedScores& Saved() const { return savedScores; }

    // Adds a step (never below 0), records the final score, announces ScoreAddedEvent, and
    // ScoreNewBestEvent when the new final score beats the best score held before this step.
    void Add(int amount);
    // Clears current, previous and the saved pair; announces ScoreResetEvent.
    void Reset();
    // Whether the last final score set a new best (false after a restart or a reset).
    bool HasNewBestScore() const { return lastAddSetNewBest; }

    // A saved score that is not a number or infinite (an edited or damaged save) becomes 0, told
    // by one warning per score: a NaN best would never be beaten.
    void PostLoad() override;

    Events::Scores Snapshot() const {
        return {currentScore, previousScore, savedScores.FinalScore, savedScores.BestScore};
    }

    static void DeclareSaved(Save::SavedFields<ScoreSystem>& saved) {
        saved.Add(Save::SavedAsAttribute(kScoresKey), &ScoreSystem::savedScores);
    }

    double currentScore = 0;
    double previousScore = 0;
    SavedScores savedScores;

private:
    bool lastAddSetNewBest = false;
};

}  // namespace TolvarGames::Score
