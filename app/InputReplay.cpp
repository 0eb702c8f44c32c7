#include "app/InputReplay.h"

#include <algorithm>

namespace puffrun {

InputReplay::InputReplay(engine::Engine& engine, const Recording& recording)
    : engine_(engine), recording_(recording) {}

std::vector<bool> InputReplay::PausesToSend(const std::vector<bool>& recorded) {
    // No frame runs between two notifications of one frame, so nothing changes between them: a
    // resume reads back what is saved, and once a pause has saved the game (paying what was still
    // due), a later pause saves the same again and a later resume reads it back. So the resume
    // before the first pause, the first pause and, when the frame ends resumed, one resume after
    // it end the frame as all of them do, with one save rather than one each.
    const auto firstPause = std::find(recorded.begin(), recorded.end(), true);
    std::vector<bool> sent;
    if (firstPause != recorded.begin()) sent.push_back(false);
    if (firstPause == recorded.end()) return sent;
    sent.push_back(true);
    if (!recorded.back()) sent.push_back(false);
    return sent;
}

bool InputReplay::NextFrame(engine::FrameTime& time) {
    if (next_ >= recording_.frames.size()) return false;
    const RecordedFrame& frame = recording_.frames[next_++];
    if (frame.screen) engine_.GetApplication().SetScreenSize(frame.screen->first, frame.screen->second);
    for (bool paused : PausesToSend(frame.pauses)) engine_.SendApplicationPause(paused);
    for (const engine::PointerEvent& event : frame.pointer) engine_.GetInput().Queue(event);
    time = frame.time;
    return true;
}

}  // namespace puffrun
