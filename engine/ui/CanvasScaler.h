#pragma once
// Scales a screen-space canvas so that a layout made for the reference resolution fits any screen:
// the scale factor blends (logarithmically) between matching the width and matching the height.
//   {"type": "Engine.CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "match": 0.5}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float match = 0.5f;  // 0: match the width, 1: match the height

    // Canvas units to screen pixels for a screen of `screen` pixels.
    float ScaleFactor(const Vec2& screen) const;

    // The canvas on this object places itself anew with or without the scaler.
    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(FieldSet<CanvasScaler>& fields) {
        fields.Optional("referenceResolution", &CanvasScaler::referenceResolution)
            .Optional("match", &CanvasScaler::match);
    }
};

}  // namespace engine
