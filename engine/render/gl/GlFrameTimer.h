#pragma once
// Measures how long the window's frames take to draw: from the moment a frame starts (or, if the
// rasteriser was still busy with the frame before, the moment it finished that one) to the moment
// the rasteriser has finished it, on GL's clock (a time stamp asked for at the start, a time-stamp
// query at the end, read back once it is available, a frame or two later). That is the time the
// 3D view's resolution can shorten: the driver's work on the game's thread and the rasteriser's,
// without the game's update or any wait for the display. OpenGL ES has no time stamps: there it
// measures nothing. Needs a current GL context.
#include <array>
#include <cstdint>

#include "engine/render/gl/GlApi.h"

namespace engine {

class GlFrameTimer {
public:
    struct Sample {
        double seconds;
        float scale;  // the 3D view's scale the frame was drawn at
    };

    GlFrameTimer();
    ~GlFrameTimer();
    GlFrameTimer(const GlFrameTimer&) = delete;
    GlFrameTimer& operator=(const GlFrameTimer&) = delete;

    static bool Supported();
    void Begin(float scale);
    void End();
    // The next frame whose time is known, oldest first; false when none is (yet).
    bool Next(Sample& sample);

private:
    struct Frame {
        GLuint query = 0;
        int64_t start = 0;
        float scale = 1;
        bool pending = false;
    };
    static constexpr size_t kFrames = 4;  // more than can be in flight
    std::array<Frame, kFrames> frames_{};
#ifndef PUFFRUN_GLES  // OpenGL ES has no time stamps: nothing is counted there
    size_t next_ = 0;    // the slot the next frame takes
    size_t oldest_ = 0;  // the oldest slot still pending
    int64_t lastEnd_ = 0;
#endif
};

}  // namespace engine
