#pragma once
// Swings one blend-shape weight of the SkinnedMeshRenderer on its object between `low` and `high`
// with a sine of `period` seconds (a breathing, pulsing body).
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

class BlendShapePulse : public Component {
public:
    int shape = 0;
    float low = 0;
    float high = 100;
    float period = 1.5f;

    void OnUpdate() override {
        auto* renderer = GetComponent<SkinnedMeshRenderer>();
        if (!renderer || period <= 0) return;
        const double phase = Time::Get().GameTime() / period * 6.283185307179586;
        const float t = static_cast<float>(0.5 - 0.5 * std::cos(phase));
        renderer->SetBlendShapeWeight(shape, low + (high - low) * t);
    }

    static void DeclareFields(FieldSet<BlendShapePulse>& fields) {
        fields.Optional("shape", &BlendShapePulse::shape)
            .Optional("low", &BlendShapePulse::low)
            .Optional("high", &BlendShapePulse::high)
            .Optional("period", &BlendShapePulse::period);
    }
};

}  // namespace engine
