/*
 * Gives the stored screen rectangle, or the whole screen while none is stored.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/Engine.h"

namespace engine {

Vec4 SafeArea::Rect() const {
    if (rect_) return *rect_;
    const Application& app = engine_.GetApplication();
    return Vec4(0, 0, static_cast<float>(app.ScreenWidth()), static_cast<float>(app.ScreenHeight()));
}

void SafeArea::SimulateNotch(float top, float bottom) {
    // Cleared first so that Rect() measures the whole screen and repeated calls don't add up.
    rect_.reset();
    Vec4 full = Rect();
    rect_ = Vec4(0, bottom, full.z, full.w - top - bottom);
}

}  // namespace engine
