#include "app/InputRecorder.h"

namespace puffrun {

InputRecorder::InputRecorder(engine::Engine& engine, Recording recording)
    : engine_(engine), recording_(std::move(recording)) {}

void InputRecorder::PauseSent(bool paused) {
    pendingPauses_.push_back(paused);
}

void InputRecorder::FrameRan(const engine::FrameTime& time) {
    RecordedFrame frame;
    frame.time = time;
    frame.pauses = std::move(pendingPauses_);
    pendingPauses_.clear();
    // Hosts set the screen size only between frames, so the size now is the one the frame ran with.
    const engine::Application& app = engine_.GetApplication();
    const std::pair<int, int> screen{app.ScreenWidth(), app.ScreenHeight()};
    if (screen != screen_) frame.screen = screen_ = screen;
    frame.pointer = engine_.GetInput().FrameEvents();
    recording_.frames.push_back(std::move(frame));
}

}  // namespace puffrun
