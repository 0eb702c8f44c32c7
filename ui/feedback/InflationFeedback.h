#pragma once
// A text badge where a body part of the player reaches full inflation:
//   {"type": "TolvarGames.Windows.Feedback.InflationFeedback", "fields": {"text": "Max!", "colour": "#ff3b6b"}}
// A part shows it again only after it has gone down from full and come back. The badge goes on
// `canvas` when one is given, else on the main canvas. Badges belong to the run: none comes up once
// the level is over, and those still up go when the won or failed screen comes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/ui/Canvas.h"
#include "framework/events/GameStateEvents.h"
#include "gameplay/body/BaseBodyPart.h"

namespace TolvarGames::Windows::Feedback {

class InflationFeedback final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnGameWon(const Events::GameWonEvent& event);
    void OnGameFailed(const Events::GameFailedEvent& event);

    static void DeclareFields(engine::FieldSet<InflationFeedback>& fields) {
        fields.Optional("canvas", &InflationFeedback::canvas)
            .Optional("text", &InflationFeedback::text)
            .Optional("colour", &InflationFeedback::colour)
            .Optional("scale", &InflationFeedback::scale);
    }

    std::string text = "Max!";
    engine::Rgba colour{1, 0.23f, 0.42f, 1};
    float scale = 1;
    engine::Ref<engine::Canvas> canvas;

private:
    struct Watched {
        engine::Ref<GamePlay::Player::Body::BaseBodyPart> part;
        bool full = false;
    };
    void Watch(engine::SceneObject* player);
    void ShowAt(const engine::Vec3& worldPosition);
    void TakeBadgesDown();

    engine::Ref<engine::SceneObject> player;
    std::vector<Watched> parts;
    std::vector<engine::Ref<engine::SceneObject>> shownBadges;
};

}  // namespace TolvarGames::Windows::Feedback
