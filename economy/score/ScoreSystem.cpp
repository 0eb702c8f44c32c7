/*
 * Brings the scores and the new-best flag up to date before sending events, so handlers see
 * finished values.
 */
#include "economy/score/ScoreSystem.h"

#include "framework/events/EventManager.h"
#include "framework/events/ScoreEvents.h"

namespace TolvarGames::Score {

void ScoreSystem::Add(int amount) {
    previousScore = currentScore;
    CurrentScore(currentScore + amount);
    // Read before savedScores.Add can raise it. With a best of 40, a final 40 is no new best, but
    // 41 is.
    const double bestBefore = savedScores.BestScore;
    savedScores.Add(currentScore);
    lastAddSetNewBest = savedScores.FinalScore > bestBefore;
    Events::EventManager::Send(Events::ScoreAddedEvent::Create(Snapshot()));
    if (lastAddSetNewBest) Events::EventManager::Send(Events::ScoreNewBestEvent::Create(Snapshot()));
}

void ScoreSystem::Reset() {
    currentScore = 0;
    previousScore = 0;
    savedScores.Reset();
    lastAddSetNewBest = false;
    Events::EventManager::Send(Events::ScoreResetEvent::Create());
}

}  // namespace TolvarGames::Score
