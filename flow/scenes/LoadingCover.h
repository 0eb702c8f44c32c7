#pragma once
// The two halves of the loading cover as every loading sequence plays them: fade in and wait until
// fully shown, fade out (leaving the cover's object active) and wait until fully gone. An empty
// cover, or a type without that half, ends at once; so does a cover destroyed while it fades.
#include "engine/core/Routine.h"
#include "flow/loading/ILoadingWindow.h"
#include "flow/loading/LoadingType.h"

namespace TolvarGames::Windows {

inline engine::Routine AppearCover(engine::Ref<ILoadingWindow> window, LoadingType type) {
    if (!window || !FadesIn(type)) co_return;
    window->Appear(std::nullopt, std::nullopt);
    while (window && !window->IsVisible()) co_await engine::NextFrame{};
}

inline engine::Routine DisappearCover(engine::Ref<ILoadingWindow> window, LoadingType type) {
    if (!window || !FadesOut(type)) co_return;
    window->Disappear(std::nullopt, std::nullopt, false);
    while (window && window->IsVisible()) co_await engine::NextFrame{};
}

}  // namespace TolvarGames::Windows
