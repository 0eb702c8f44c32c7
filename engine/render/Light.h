#pragma once
// The scene's directional light: it shines along its object's forward direction (+Z).
//   {"type": "Engine.Light", "fields": {"colour": [1, 0.95, 0.9], "intensity": 1, "shadows": true}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
public:
    Rgba colour{1, 1, 1, 1};
    float intensity = 1;
    bool shadows = true;

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<Light>& fields) {
        fields.Optional("colour", &Light::colour)
            .Optional("intensity", &Light::intensity)
            .Optional("shadows", &Light::shadows);
    }
};

}  // namespace engine
