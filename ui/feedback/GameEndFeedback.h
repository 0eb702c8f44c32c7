#pragma once
// An emoji badge beside the player when a level is won or failed, on `canvas` when one is given (a
// canvas above the result screens, which come up at the same moment) or else the main canvas. It
// pops up `offset` canvas pixels to the side of the player's middle (`height` above its feet), so
// that it covers neither the runner nor the result screen's button below.
//   {"type": "TolvarGames.Windows.Feedback.GameEndFeedback",
//    "fields": {"wonEmoji": "SimpleSmile", "failedEmoji": "Sad", "scale": 0.8, "canvas": "FeedbackCanvas",
//               "height": 0.9, "offset": [230, 0]}}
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
            .Optional("scale", &GameEndFeedback::scale)
            .Optional("height", &GameEndFeedback::height)
            .Optional("offset", &GameEndFeedback::offset);
    }

    EmojiType wonEmoji = EmojiType::SimpleSmile;
    EmojiType failedEmoji = EmojiType::Sad;
    float scale = 0.8f;
    float height = 0.9f;
    engine::Vec2 offset{230, 0};
    engine::Ref<engine::Canvas> canvas;

private:
    void ShowEmoji(EmojiType type);
};

}  // namespace TolvarGames::Windows::Feedback
