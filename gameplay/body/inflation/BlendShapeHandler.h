#pragma once
// Inflation as blend-shape weights (percent) of skinned meshes; the only handler that shows values
// beyond 0..100, so the exaggerated swing visibly bulges and shrinks past the rate.
//   {"type": "TolvarGames.GamePlay.Player.Body.BlendShapeHandler", "fields": {"inflationType": "exaggerated",
//    "handlerInfo": [{"skinnedMeshRenderer": "Physical/Spine/Mesh", "blendShapeIndex": 0,
//                     "blendShapeStartPercentage": 0, "blendShapeEndPercentage": 100}]}}
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "gameplay/body/inflation/BaseInflationRateAdressee.h"

namespace TolvarGames::GamePlay::Player::Body {

class BlendShapeHandler final : public BaseInflationRateAdressee {
public:
    struct Info {
        std::string definition;  // a note for authors
        engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
        int32_t blendShapeIndex = 0;
        float blendShapeStartPercentage = 0;
        float blendShapeEndPercentage = 100;
        static void DeclareFields(engine::FieldSet<Info>& fields) {
            fields.Optional("definition", &Info::definition)
                .Required("skinnedMeshRenderer", &Info::skinnedMeshRenderer)
                .Optional("blendShapeIndex", &Info::blendShapeIndex)
                .Optional("blendShapeStartPercentage", &Info::blendShapeStartPercentage)
                .Optional("blendShapeEndPercentage", &Info::blendShapeEndPercentage);
        }
    };

    void UpdateInflation(float targetInflationRate) override {
        // Not clamped: the exaggerated swing shows beyond the authored range.
        const float t = targetInflationRate * 0.01f;
        for (Info& info : handlerInfo) {
            if (!info.skinnedMeshRenderer) continue;
            info.skinnedMeshRenderer->SetBlendShapeWeight(
                info.blendShapeIndex,
                info.blendShapeStartPercentage + (info.blendShapeEndPercentage - info.blendShapeStartPercentage) * t);
        }
    }

    static void DeclareFields(engine::FieldSet<BlendShapeHandler>& fields) {
        DeclareBaseFields(fields);
        fields.Optional("handlerInfo", &BlendShapeHandler::handlerInfo);
    }

    std::vector<Info> handlerInfo;
};

}  // namespace TolvarGames::GamePlay::Player::Body
