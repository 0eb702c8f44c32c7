#pragma once
// Fills a bar with the share of the level's road behind the player: the fill's right anchor
// follows RoadProgress each frame.
//   {"type": "TolvarGames.Windows.RoadProgressBar", "fields": {"fill": "Fill"}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/RoadProgress.h"

namespace TolvarGames::Windows {

class RoadProgressBar final : public engine::Component {
public:
    void OnEnable() override;
    void OnUpdate() override;

    static void DeclareFields(engine::FieldSet<RoadProgressBar>& fields) {
        fields.Required("fill", &RoadProgressBar::fill);
    }

    engine::Ref<engine::RectTransform> fill;

private:
    void Show(float fraction);
    RoadProgress progress_;
};

}  // namespace TolvarGames::Windows
