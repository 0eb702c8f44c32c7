/*
 * Turns each added amount into a current score, a saved pair and events. Adding finishes every
 * state change before it sends anything, so handlers find the step complete. Loading replaces
 * non-finite saved scores, and resetting clears the lot.
 */
#include "economy/score/ScoreSystem.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "framework/events/ScoreEvents.h"

namespace TolvarGames::Score {

void ScoreSystem::Add(int amount) {
    previousScore = currentScore;
    CurrentScore(currentScore + amount);
    // Read first, because updating the saved pair raises the best to the new score. With a best of
    // 50, going from 40 to 60 is a new best; reaching exactly 50 is not.
    const double bestBefore = savedScores.BestScore;
    savedScores.Add(currentScore);
    lastAddSetNewBest = savedScores.FinalScore > bestBefore;
    Events::EventManager::Send(Events::ScoreAddedEvent::Create(Snapshot()));
    if (lastAddSetNewBest) Events::EventManager::Send(Events::ScoreNewBestEvent::Create(Snapshot()));
}

void ScoreSystem::PostLoad() {
    BaseSystem::PostLoad();
    for (auto [name, score] :
         {std::pair{"FinalScore", &savedScores.FinalScore}, std::pair{"BestScore", &savedScores.BestScore}}) {
        if (std::isfinite(*score)) continue;
        const char* shown = std::isnan(*score) ? "NaN" : (*score > 0 ? "Infinity" : "-Infinity");
        engine::Log::Warning(std::string("Saved score '") + kScoresKey + "' " + name + " is " + shown +
                             "; it reads as 0.");
        *score = 0;
    }
}

void ScoreSystem::Reset() {
    currentScore = 0;
    previousScore = 0;
    savedScores.Reset();
    lastAddSetNewBest = false;
    Events::EventManager::Send(Events::ScoreResetEvent::Create());
}

}  // namespace TolvarGames::Score
