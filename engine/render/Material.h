#pragma once
// The look of a mesh: a colour, lit by the scene's directional light and ambient, or emissive
// (glowing at full strength whatever the light, as lava does).
//   {"colour": "#ff6020", "emissive": true, "emission": 1.5}
// An emissive material may move: with `emissiveAnimation` it glows with two octaves of value noise
// laid over the world's ground plane (x, z) and scrolled by game time, mixing a dark and a bright
// colour, so a lava surface reads as molten at a glance whatever its size:
//   "emissiveAnimation": {"colourA": "#5a0a00", "colourB": "#ffb020", "scale": 0.8, "speed": 0.5}
// `scale` is noise cells per world unit, `speed` cells per second, `emission` brightens the result.
// Giving the animation makes the material emissive.
#include "engine/content/Fields.h"
#include "engine/core/Types.h"

namespace engine {

struct EmissiveAnimation {
    bool enabled = false;  // set when the material authors an animation
    Rgba colourA{0.35f, 0.03f, 0.0f, 1};
    Rgba colourB{1.0f, 0.7f, 0.12f, 1};
    float scale = 0.8f;
    float speed = 0.5f;

    static void DeclareFields(FieldSet<EmissiveAnimation>& fields) {
        fields.Optional("colourA", &EmissiveAnimation::colourA)
            .Optional("colourB", &EmissiveAnimation::colourB)
            .Optional("scale", &EmissiveAnimation::scale, Above(0))
            .Optional("speed", &EmissiveAnimation::speed);
    }
};

template <>
struct FieldReader<EmissiveAnimation> {
    static const char* Expected() { return "an object"; }
    static ValueApplier<EmissiveAnimation> Compile(const nlohmann::json& value, LoadContext& context) {
        auto read = detail::CompileStruct<EmissiveAnimation>(value, context);
        return [read = std::move(read)](EmissiveAnimation& field, InstanceContext& instance) {
            read(field, instance);
            field.enabled = true;
        };
    }
};

struct Material {
    Rgba colour{1, 1, 1, 1};
    bool emissive = false;
    float emission = 1;  // brightness of an emissive material
    EmissiveAnimation emissiveAnimation;

    static void DeclareFields(FieldSet<Material>& fields) {
        fields.Optional("colour", &Material::colour)
            .Optional("emissive", &Material::emissive)
            .Optional("emission", &Material::emission)
            .Optional("emissiveAnimation", &Material::emissiveAnimation);
    }
};

}  // namespace engine
