/*
 * Supplies the canvas that Create falls back on when given none. While the main canvas can't be
 * had, the reference stays empty and the next call asks again.
 */
#include "ui/feedback/FeedbackSystem.h"

#include "framework/Tolvar.h"
#include "ui/screens/StaticMainCanvas.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows::Feedback {

engine::Canvas* FeedbackSystem::Canvas() {
    if (!canvas) {
        auto* windowSystem = Core::Tolvar::GetSystem<WindowSystem>();
        auto* mainCanvas = windowSystem ? windowSystem->ForceGet<StaticMainCanvas>() : nullptr;
        if (mainCanvas) canvas = mainCanvas->Canvas();
    }
    return canvas.Get();
}

}  // namespace TolvarGames::Windows::Feedback
