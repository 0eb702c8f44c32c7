#pragma once
// Shows the last final score and the best score in a text, kept up to date as the score changes:
//   {"type": "TolvarGames.Score.ScoreText", "fields": {"text": "Score", "format": "Score {0}   Best {1}"}}
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "framework/events/ScoreEvents.h"

namespace TolvarGames::Score {

class ScoreText final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnScoreAdded(const Events::ScoreAddedEvent& event);

    // The format with {0} the final score and {1} the best, as whole numbers.
    std::string Describe(double finalScore, double bestScore) const;

    static void DeclareFields(engine::FieldSet<ScoreText>& fields) {
        fields.Required("text", &ScoreText::text).Optional("format", &ScoreText::format);
    }

    engine::Ref<engine::Text> text;
    std::string format = "Score {0}   Best {1}";
};

}  // namespace TolvarGames::Score
