#pragma once
// How a level looks: the sky (the main camera's clear colour and the fog it fades into), the
// ambient light, the sun's colour and strength, the ground (the game scene's "Backdrop" plane), and
// the colours of the level's road surfaces and of its water. Put on a level's root, it applies them
// when enabled and gives the scene back what it had when disabled, so a level without looks after
// one with them shows the game scene's own.
//   {"type": "TolvarGames.GamePlay.Road.LevelLooks", "fields": {"skyColour": "#f4b48a",
//    "ambient": [0.5, 0.4, 0.4], "sunColour": "#ffd8a8", "sunIntensity": 0.8, "groundColour": "#d9a066",
//    "roadColour": "#b9a58c", "waterColour": "#4f8f8a",
//    "fogStart": 30, "fogEnd": 110}}
// The road colour goes to the road surfaces under this object that are not emissive (the lava run
// keeps its glow), the water colour to the renderers of the objects named "Water" under it (the
// pools under the monkey bars).
#include <algorithm>
#include <optional>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace TolvarGames::GamePlay::Road {

class LevelLooks : public engine::Component {
public:
    // The tag of the camera whose clear colour is the sky.
    static constexpr const char* kCameraTag = "MAINCamera";
    // The root object of the game scene whose renderer is the ground.
    static constexpr const char* kGroundName = "Backdrop";
    // The objects under the level whose renderer is water.
    static constexpr const char* kWaterName = "Water";

    void OnEnable() override;
    void OnDisable() override;

    static void DeclareFields(engine::FieldSet<LevelLooks>& fields) {
        fields.Optional("skyColour", &LevelLooks::skyColour)
            .Optional("ambient", &LevelLooks::ambient)
            .Optional("sunColour", &LevelLooks::sunColour)
            .Optional("sunIntensity", &LevelLooks::sunIntensity, engine::AtLeast(0))
            .Optional("groundColour", &LevelLooks::groundColour)
            .Optional("roadColour", &LevelLooks::roadColour)
            .Optional("waterColour", &LevelLooks::waterColour)
            .Optional("fogStart", &LevelLooks::fogStart, engine::AtLeast(0))
            .Optional("fogEnd", &LevelLooks::fogEnd, engine::AtLeast(0));
    }

    engine::Rgba skyColour{0.53f, 0.81f, 0.92f, 1};
    engine::Rgba ambient{0.42f, 0.44f, 0.52f, 1};
    engine::Rgba sunColour{1, 0.96f, 0.9f, 1};
    float sunIntensity = 0.9f;
    engine::Rgba groundColour{0.42f, 0.77f, 0.42f, 1};
    engine::Rgba roadColour{0.6f, 0.64f, 0.68f, 1};
    engine::Rgba waterColour{0.11f, 0.44f, 0.85f, 1};
    float fogStart = 30;
    float fogEnd = 110;

private:
    void TintWater(engine::SceneObject& object) const;

    // What the scene had before, given back when disabled.
    struct Saved {
        engine::Ref<engine::Camera> camera;
        engine::Rgba clearColour;
        engine::Ref<engine::RenderSettings> settings;
        engine::Rgba ambient;
        engine::Rgba fogColour;
        float fogStart = 0;
        float fogEnd = 0;
        engine::Ref<engine::Light> sun;
        engine::Rgba sunColour;
        float sunIntensity = 0;
        engine::Ref<engine::MeshRenderer> ground;
        engine::Rgba groundColour;
    };
    std::optional<Saved> saved_;
};

}  // namespace TolvarGames::GamePlay::Road
