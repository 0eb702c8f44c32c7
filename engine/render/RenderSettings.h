#pragma once
// Scene-wide lighting: ambient light and distance fog. The first enabled one counts; without one the
// renderer uses these defaults.
//   {"type": "Engine.RenderSettings", "fields": {"ambient": [0.35, 0.4, 0.5], "fogColour": "#a0d0ff",
//    "fogStart": 30, "fogEnd": 120}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

class RenderSettings : public Component {
public:
    Rgba ambient{0.35f, 0.38f, 0.45f, 1};
    bool fog = true;
    Rgba fogColour{0.63f, 0.82f, 1.0f, 1};
    float fogStart = 40;
    float fogEnd = 150;

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<RenderSettings>& fields) {
        fields.Optional("ambient", &RenderSettings::ambient)
            .Optional("fog", &RenderSettings::fog)
            .Optional("fogColour", &RenderSettings::fogColour)
            .Optional("fogStart", &RenderSettings::fogStart)
            .Optional("fogEnd", &RenderSettings::fogEnd);
    }
};

}  // namespace engine
