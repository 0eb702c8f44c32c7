#pragma once
// Development aid for looking at the screens: walks the game through authored steps in game time,
// each moving to a game state (by its registered class name) and/or bringing the loading cover in
// or out, or announcing the level as loaded. Only the showcase scene under content/ui/dev uses it.
//   {"type": "TolvarGames.Windows.ScreenTour", "fields": {"steps": [
//       {"at": 0, "cover": "show"}, {"at": 1, "cover": "hide", "state": "TolvarGames.GameStates.GameReadyState"}]}}
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace TolvarGames::Windows {

class ScreenTour final : public engine::Component {
public:
    struct Step {
        double at = 0;       // seconds of game time after the tour starts
        std::string state;   // empty: no state change
        std::string cover;   // "show", "hide" or empty
        bool levelLoaded = false;  // announce the level on the field as loaded (the game gets ready)

        static void DeclareFields(engine::FieldSet<Step>& fields) {
            fields.Required("at", &Step::at).Optional("state", &Step::state).Optional("cover", &Step::cover)
                .Optional("levelLoaded", &Step::levelLoaded);
        }
    };

    void OnFirstFrame() override;

    static void DeclareFields(engine::FieldSet<ScreenTour>& fields) { fields.Required("steps", &ScreenTour::steps); }

    std::vector<Step> steps;

private:
    engine::Routine Walk();
    static void Take(const Step& step);
};

}  // namespace TolvarGames::Windows
