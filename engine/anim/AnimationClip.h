#pragma once
// Keyframed curves over time, from a content file:
//   {"type": "Engine.AnimationClip", "fields": {
//     "length": 1, "loop": true,
//     "positionCurves": [{"path": "Body/Arm", "keys": [{"time": 0, "value": [0, 0, 0]},
//                                                    {"time": 1, "value": [0, 1, 0], "interpolation":
//                                                    "Smooth"}]}],
//     "rotationCurves": [{"path": "Body/Arm", "keys": [{"time": 0, "value": [0, 90, 0]}]}],
//     "scaleCurves": [...],
//     "floatCurves": [{"path": "Panel", "component": "Engine.CanvasGroup", "property": "alpha", "keys":
//     [...]}]}}
// Paths lead from the animator's object to a descendant ("" is the animator's own object).
// Position, rotation (Euler degrees or a quaternion) and scale are local values. A key's
// interpolation shapes the segment that starts at it: Linear, or Smooth (eased in and out).
// Before the first key a curve holds the first value, after the last key the last.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"
#include "engine/core/Types.h"

namespace engine {

enum class Interpolation { Linear, Smooth };

template <class V>
struct Keyframe {
    float time = 0;
    V value{};
    Interpolation interpolation = Interpolation::Linear;
    static void DeclareFields(FieldSet<Keyframe>& fields) {
        fields.Required("time", &Keyframe::time)
            .Required("value", &Keyframe::value)
            .Optional("interpolation", &Keyframe::interpolation);
    }
};

template <class V>
struct Curve {
    std::string path;
    std::vector<Keyframe<V>> keys;
    // The value at `time`; keys must be in time order (checked when an animator binds the clip).
    V Sample(float time) const;
    bool InTimeOrder() const;
    float EndTime() const { return keys.empty() ? 0 : keys.back().time; }
    static void DeclareFields(FieldSet<Curve>& fields) {
        fields.Optional("path", &Curve::path).Required("keys", &Curve::keys);
    }
};

struct FloatCurve : Curve<float> {
    TypeRef component;
    std::string property;
    static void DeclareFields(FieldSet<FloatCurve>& fields) {
        fields.Optional("path", &FloatCurve::path)
            .Required("component", &FloatCurve::component)
            .Required("property", &FloatCurve::property)
            .Required("keys", &FloatCurve::keys);
    }
};

class AnimationClip : public DataAsset {
public:
    float length = 0;  // 0: the time of the last key
    bool loop = false;
    std::vector<Curve<Vec3>> positionCurves;
    std::vector<Curve<Quat>> rotationCurves;
    std::vector<Curve<Vec3>> scaleCurves;
    std::vector<FloatCurve> floatCurves;

    float Length() const;
    // Clip time for a state time: wrapped when looping, else held at the ends.
    float ClipTime(float stateTime) const;

    static void DeclareFields(FieldSet<AnimationClip>& fields) {
        fields.Optional("length", &AnimationClip::length)
            .Optional("loop", &AnimationClip::loop)
            .Optional("positionCurves", &AnimationClip::positionCurves)
            .Optional("rotationCurves", &AnimationClip::rotationCurves)
            .Optional("scaleCurves", &AnimationClip::scaleCurves)
            .Optional("floatCurves", &AnimationClip::floatCurves);
    }
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Interpolation> {
    static constexpr std::array values{std::pair{engine::Interpolation::Linear, std::string_view("Linear")},
                                       std::pair{engine::Interpolation::Smooth, std::string_view("Smooth")}};
};
