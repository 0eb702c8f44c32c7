/*
 * Times frames through a ring of slots: Begin and End fill the slot at next_, and Next empties the
 * one at oldest_. A slot is pending from End until its result is read, which keeps the two ends of
 * the ring from overrunning each other.
 */
#include "engine/render/gl/GlFrameTimer.h"

#include <algorithm>

namespace engine {

bool GlFrameTimer::Supported() {
#ifdef PUFFRUN_GLES
    return false;
#else
    return true;
#endif
}

GlFrameTimer::GlFrameTimer() {
#ifndef PUFFRUN_GLES
    for (Frame& frame : frames_) glGenQueries(1, &frame.query);
#endif
}

GlFrameTimer::~GlFrameTimer() {
#ifndef PUFFRUN_GLES
    for (Frame& frame : frames_) glDeleteQueries(1, &frame.query);
#endif
}

void GlFrameTimer::Begin(float scale) {
#ifndef PUFFRUN_GLES
    Frame& frame = frames_[next_];
    if (frame.pending) return;  // times not read for a while: this frame goes unmeasured
    GLint64 now = 0;
    glGetInteger64v(GL_TIMESTAMP, &now);
    frame.start = now;
    frame.scale = scale;
#else
    (void)scale;
#endif
}

void GlFrameTimer::End() {
#ifndef PUFFRUN_GLES
    Frame& frame = frames_[next_];
    // Begin skipped this frame for the same reason; next_ stays put, so the waiting result is not
    // overwritten.
    if (frame.pending) return;
    glQueryCounter(frame.query, GL_TIMESTAMP);
    frame.pending = true;
    next_ = (next_ + 1) % kFrames;
#endif
}

bool GlFrameTimer::Next(Sample& sample) {
#ifndef PUFFRUN_GLES
    Frame& frame = frames_[oldest_];
    if (!frame.pending) return false;
    GLint available = 0;
    glGetQueryObjectiv(frame.query, GL_QUERY_RESULT_AVAILABLE, &available);
    // Asking for the result before it is available would stall this thread. Later slots are not
    // tried, so samples come out in frame order, as lastEnd_ requires.
    if (!available) return false;
    GLuint64 end = 0;
    glGetQueryObjectui64v(frame.query, GL_QUERY_RESULT, &end);
    frame.pending = false;
    oldest_ = (oldest_ + 1) % kFrames;
    const int64_t finished = static_cast<int64_t>(end);
    // While the rasteriser was still on the frame before, this one's work had not begun.
    const int64_t began = std::max(frame.start, lastEnd_);
    lastEnd_ = finished;
    // Started at 16 ms, previous end at 20 ms, finished at 30 ms: the sample is 0.010 s, not
    // 0.014.
    sample = {static_cast<double>(std::max<int64_t>(finished - began, 0)) * 1e-9, frame.scale};
    return true;
#else
    (void)sample;
    return false;
#endif
}

}  // namespace engine
