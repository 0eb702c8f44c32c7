#pragma once
// Development aid for looking at the coin flight and the badges in a real level: once the level is
// ready, walks authored steps in game time, each starting, winning or failing the game, filling a
// body part of the player to its full inflation (as items would), or holding the picture (time
// stands still, the frames go on being drawn) so that a screenshot taken any time later shows it.
// Only the showcase scenes under content/ui/dev use it.
//   {"type": "TolvarGames.Windows.Feedback.FeedbackTour", "fields": {"steps": [
//       {"at": 0.5, "game": "start"}, {"at": 1, "fill": "LeftArm"}, {"at": 2, "game": "win"}, {"at": 2.8, "hold": true}]}}
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace TolvarGames::Windows::Feedback {

class FeedbackTour final : public engine::Component {
public:
    struct Step {
        double at = 0;     // seconds of game time after the level is ready
        std::string game;  // "start", "win", "fail" or empty
        std::string fill;  // a body part's name ("Core", "LeftArm", ...; "All" for every part) or empty
        bool hold = false; // stop game time here

        static void DeclareFields(engine::FieldSet<Step>& fields) {
            fields.Required("at", &Step::at, engine::AtLeast(0.0))
                .Optional("game", &Step::game)
                .Optional("fill", &Step::fill)
                .Optional("hold", &Step::hold);
        }
    };

    void OnFirstFrame() override;

    static void DeclareFields(engine::FieldSet<FeedbackTour>& fields) { fields.Required("steps", &FeedbackTour::steps); }

    std::vector<Step> steps;

private:
    engine::Routine Walk();
    static void Take(const Step& step);
    static void Fill(const std::string& part);
};

}  // namespace TolvarGames::Windows::Feedback
