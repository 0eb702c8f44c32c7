/*
 * Fills a text from a format string, first from the saved scores when enabled, then from each
 * score event until disabled.
 */
#include "economy/score/ScoreText.h"

#include "economy/score/ScoreSystem.h"
#include "framework/Tolvar.h"
#include "framework/events/EventManager.h"
#include "util/DoubleExtentions.h"

namespace TolvarGames::Score {

void ScoreText::OnEnable() {
    Events::EventManager::RegisterHandler<&ScoreText::OnScoreAdded>(this);
    // Events only report later changes, so the saved scores supply the text shown until the first
    // one arrives.
    if (auto* scores = Core::Tolvar::GetSystem<ScoreSystem>())
        if (text) text->text = Describe(scores->Saved().FinalScore, scores->Saved().BestScore);
}

void ScoreText::OnDisable() {
    Events::EventManager::UnregisterHandler<&ScoreText::OnScoreAdded>(this);
}

void ScoreText::OnScoreAdded(const Events::ScoreAddedEvent& event) {
    if (text) text->text = Describe(event.Scores().finalScore, event.Scores().bestScore);
}

std::string ScoreText::Describe(double finalScore, double bestScore) const {
    std::string result;
    // One left-to-right pass, so inserted numbers are never searched for placeholders. Near the
    // end compare sees fewer than three characters and simply fails to match, and unknown marks
    // such as {2} are copied as they are.
    for (size_t i = 0; i < format.size();) {
        if (format.compare(i, 3, "{0}") == 0) {
            result += Utilities::DoubleExtentions::FormatGrouped(finalScore);
            i += 3;
        } else if (format.compare(i, 3, "{1}") == 0) {
            result += Utilities::DoubleExtentions::FormatGrouped(bestScore);
            i += 3;
        } else {
            result += format[i++];
        }
    }
    return result;
}

}  // namespace TolvarGames::Score
