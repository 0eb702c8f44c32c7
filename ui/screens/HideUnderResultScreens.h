#pragma once
// Keeps `target` hidden while the won or failed screen is up and shows it again when the screen
// goes: the settings button, dimmed under the result screen's shade, looked disabled.
//   {"type": "TolvarGames.Windows.HideUnderResultScreens", "fields": {"target": "SettingsArea/SettingsButton"}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace TolvarGames::Windows {

class HideUnderResultScreens final : public engine::Component {
public:
    void OnUpdate() override;
    // The won or failed screen is coming up or up, and not going.
    static bool ResultScreenUp();

    static void DeclareFields(engine::FieldSet<HideUnderResultScreens>& fields) {
        fields.Required("target", &HideUnderResultScreens::target);
    }

    engine::Ref<engine::SceneObject> target;
};

}  // namespace TolvarGames::Windows
