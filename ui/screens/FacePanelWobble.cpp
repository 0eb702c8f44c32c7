#include "ui/screens/FacePanelWobble.h"

#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"

namespace TolvarGames::Windows {

void FacePanelWobble::Play(engine::Transform& panel) {
    engine::TweenEngine& tweens = engine::Engine::Current().Service<engine::TweenEngine>();
    tweens.Kill(&panel);
    engine::Sequence& wobble = tweens.NewSequence();
    wobble.SetTarget(&panel);
    for (size_t i = 0; i < std::size(kSteps); ++i) {
        const Step& step = kSteps[i];
        const bool last = i + 1 == std::size(kSteps);
        // The last step resets the rotation on every axis; the first eases out, the others take the
        // tween engine's default ease.
        auto& turn = last ? engine::TransformTweens::RotateTo(panel, engine::Quat(1, 0, 0, 0), step.duration)
                          : engine::TransformTweens::RotateTo(panel, engine::Vec3(0, 0, step.angle), step.duration);
        if (i == 0) turn.SetEase(engine::Ease::OutCubic);
        wobble.Append(turn);
    }
}

}  // namespace TolvarGames::Windows
