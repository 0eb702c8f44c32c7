#pragma once
// An emoji badge over the player when a level is won or failed, on `canvas` when one is given (a
// canvas above the result screens, which come up at the same moment) or else the main canvas.
//   {"type": "TolvarGames.Windows.Feedback.GameEndFeedback",
//    "fields": {"wonEmoji": "SimpleSmile", "failedEmoji": "Sad", "scale": 1, "canvas": "FeedbackCanvas"}}
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "framework/events/GameStateEvents.h"
#include "ui/feedback/EmojiType.h"

namespace TolvarGames::Windows::Feedback {

class GameEndFeedback final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnGameWon(const Events::GameWonEvent& event);
    void OnGameFailed(const Events::GameFailedEvent& event);

    static void DeclareFields(engine::FieldSet<GameEndFeedback>& fields) {
        fields.Optional("canvas", &GameEndFeedback::canvas)
            .Optional("wonEmoji", &GameEndFeedback::wonEmoji)
            .Optional("failedEmoji", &GameEndFeedback::failedEmoji)
            .Optional("scale", &GameEndFeedback::scale);
    }

    EmojiType wonEmoji = EmojiType::SimpleSmile;
    EmojiType failedEmoji = EmojiType::Sad;
    float scale = 1;
    engine::Ref<engine::Canvas> canvas;

private:
    void ShowEmoji(EmojiType type);
};

}  // namespace TolvarGames::Windows::Feedback
