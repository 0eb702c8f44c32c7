/*
 * Feeds the host one recorded frame per call by moving an index through a recording it only refers
 * to, so the recording must outlive it; past the last frame it returns false.
 */
#include "app/InputReplay.h"

namespace puffrun {

InputReplay::InputReplay(engine::Engine& engine, const Recording& recording)
    : engine_(engine), recording_(recording) {}

bool InputReplay::NextFrame(engine::FrameTime& time) {
    if (next_ >= recording_.frames.size()) return false;
    const RecordedFrame& frame = recording_.frames[next_++];
    if (frame.screen) engine_.GetApplication().SetScreenSize(frame.screen->first, frame.screen->second);
    for (bool paused : frame.pauses) engine_.SendApplicationPause(paused);
    for (const engine::PointerEvent& event : frame.pointer) engine_.GetInput().Queue(event);
    time = frame.time;
    return true;
}

}  // namespace puffrun
