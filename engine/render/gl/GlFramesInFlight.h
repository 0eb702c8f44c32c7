#pragma once
// Keeps the window's frames from queuing up in the rasteriser. Signalled when the rasteriser has
// finished each of the last two frames, the older first. A frame waits for the one before the
// last before it draws: the frame just drawn is rasterised while the game updates and draws the
// next, and no more frames queue up (a software rasteriser lets them pile up to several frames of
// lag, then stalls for all of them at once). A browser paces its frames itself and does not allow
// the wait, so there this does nothing. Needs a current GL context.
#include <array>

#include "engine/render/gl/GlApi.h"

namespace engine {

class GlFramesInFlight {
public:
    GlFramesInFlight() = default;
    ~GlFramesInFlight() { WaitForAll(); }
    GlFramesInFlight(const GlFramesInFlight&) = delete;
    GlFramesInFlight& operator=(const GlFramesInFlight&) = delete;

    // Before a frame is drawn: waits until the frame before the last is rasterised.
    void WaitForOlder() { Wait(1); }
    // Waits until every frame in flight is rasterised.
    void WaitForAll() { Wait(2); }
    // After a frame's commands: marks its end and sends it to the rasteriser.
    void Submit();
    // Whether the rasteriser has finished the last frame submitted (true when none is in flight,
    // and in the browser, which cannot tell).
    bool LastDone() const;

private:
    void Wait(size_t frames);

#ifndef __EMSCRIPTEN__
    std::array<GLsync, 2> fences_{};
#endif
};

}  // namespace engine
