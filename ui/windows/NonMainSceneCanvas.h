#pragma once
// Put on a canvas that lives in another scene than the windows, so that it renders through the
// same UI camera as they do: screen space on the UI camera at the windows' plane distance.
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

namespace TolvarGames::Windows {

class NonMainSceneCanvas final : public engine::Component {
public:
    engine::Canvas* canvas();
    void OnCreate() override;

private:
    engine::Ref<engine::Canvas> _canvas;
};

}  // namespace TolvarGames::Windows
