/*
 * Caches the default canvas for badges; while none is found, the lookup repeats at every call.
 */
#include "ui/feedback/FeedbackSystem.h"

#include "ui/screens/StaticMainCanvas.h"

namespace TolvarGames::Windows::Feedback {

engine::Canvas* FeedbackSystem::Canvas() {
    if (!canvas) {
        if (auto* mainCanvas = StaticMainCanvas::Main()) canvas = mainCanvas->Canvas();
    }
    return canvas.Get();
}

}  // namespace TolvarGames::Windows::Feedback
