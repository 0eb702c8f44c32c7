#pragma once
// A recorded run (--record, --replay): every frame's time and the pointer input it dispatched, the
// pause notifications and screen sizes the host gave it, the options that shape it, the saved data
// it started from, and the build and content it ran on. The simulation is deterministic for a
// build and its content, so feeding the frames back plays the same run again.
//
// The file is JSON, versioned, one frame a line:
//   {"format": "puffrun-recording", "version": 1, "build": "...", "content": "<hash>",
//    "options": {"headless": true, "level": "Level1", "levels": 1, "scene": null, "notch": null,
//                "width": 540, "height": 960, "autoplay": "play"},
//    "data": {"Save.dat": "<Base64>", ...},
//    "frames": [
//     {"frame": 0, "seconds": 0.016666666666666666, "screen": [1080, 1920],
//      "pointer": [{"kind": "down", "finger": 9, "x": 540, "y": 672}]},
//     {"frame": 1, "seconds": 0.016666666666666666, "pauses": [true]},
//     ...]}
// `real` is a frame's real time when it differs from `seconds`. Numbers keep every bit: the JSON
// numbers read back to the same doubles and floats.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "engine/host/FrameFeed.h"

namespace puffrun {

struct RecordedFrame {
    engine::FrameTime time;
    // The screen size from this frame on, on the first frame and whenever it changed.
    std::optional<std::pair<int, int>> screen;
    // Pause notifications (true) and their clearing (false) sent just before this frame.
    std::vector<bool> pauses;
    // The pointer events this frame dispatched, in order.
    std::vector<engine::PointerEvent> pointer;
};

// The options of the recorded run that change what it does.
struct RecordedOptions {
    bool headless = true;
    std::optional<std::string> scene;
    std::optional<std::string> level;
    std::optional<int> levels;
    std::optional<int> notch;
    int width = 540;
    int height = 960;
    std::string autoplay;  // "play", "neglect" or empty: who steered (for the reader only)
};

class Recording {
public:
    static constexpr std::string_view kFormat = "puffrun-recording";
    static constexpr int kVersion = 1;
    // What a recording may hold; more is refused with one line rather than read into memory. The
    // frames are read one at a time, so a replay needs about the file's size and 100 bytes a frame.
    static constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
    static constexpr std::size_t kMaxDataFileBytes = std::size_t{64} << 20;  // each saved-data file
    static constexpr std::size_t kMaxFrames = 2'000'000;  // over 9 hours at 60 frames a second
    static constexpr std::size_t kMaxPointerEvents = 4'000'000;
    static constexpr std::size_t kMaxPointerEventsPerFrame = 1024;
    static constexpr std::size_t kMaxPausesPerFrame = 64;

    std::string build;        // the build id of the executable that recorded it
    std::string contentHash;  // of the content folder it ran on
    RecordedOptions options;
    // Files of the data directory as the run found them (name to bytes).
    std::map<std::string, std::string> startingData;
    std::vector<RecordedFrame> frames;

    std::string ToText() const;
    // False, with a one-line reason in *error, when the recording holds more than a file may.
    bool WithinLimits(std::string* error) const;
    // Writes ToText() to `file` atomically when it is within the limits; false with the reason.
    bool Save(const std::string& file, std::string* error) const;
    // The recording in `text`; nothing, with a one-line reason in *error, when it is malformed.
    static std::optional<Recording> FromText(std::string_view text, std::string* error);
    // FromText of the file's contents; a missing or unreadable file is an error too.
    static std::optional<Recording> Load(const std::string& file, std::string* error);
};

}  // namespace puffrun
