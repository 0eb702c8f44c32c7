#pragma once
// Development aid for looking at the settings pop-up: opens it, as the settings button does, once
// `seconds` of game time have passed. Only the showcase scenes under content/ui/dev use it.
//   {"type": "TolvarGames.Windows.OpenSettingsPopUp", "fields": {"seconds": 1.5}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace TolvarGames::Windows {

class OpenSettingsPopUp final : public engine::Component {
public:
    void OnFirstFrame() override;

    static void DeclareFields(engine::FieldSet<OpenSettingsPopUp>& fields) {
        fields.Optional("seconds", &OpenSettingsPopUp::seconds, engine::AtLeast(0.0));
    }

    double seconds = 0;

private:
    engine::Routine OpenLater();
};

}  // namespace TolvarGames::Windows
