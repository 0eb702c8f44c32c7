#pragma once
// The command line of puffrun.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace puffrun {

struct Options {
    bool headless = false;
    bool dev = false;
    bool validate = false;  // check every content file and run nothing
    bool autoplay = false;  // the built-in player steers through the pointer input
    bool neglect = false;   // --autoplay=neglect: it steers down the middle and collects nothing
    int skip = 0;           // --autoplay=skip:K: it lets the first K items each obstacle needs go by
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<double> seconds;
    std::optional<uint64_t> frames;
    std::optional<std::string> report;
    std::optional<std::string> screenshot;  // PNG of the last rendered frame (window only)
    std::optional<std::string> scene;       // content path of the scene to open
    std::optional<std::string> level;       // level to start at: a catalogue id, a level file or a content path
    std::optional<int> levels;              // stop after this many level results
    std::optional<int> notch;               // simulated notch: pixels at the top outside the safe area
    std::optional<std::string> audioCapture;  // WAV file of the whole run's mix (loopback device)
    std::optional<std::string> record;        // write the run's input and frame times here at the end
    std::optional<std::string> replay;        // play this recording instead of live input
    std::optional<std::string> generateLevels;  // write the generated levels into this content folder
    bool measure = false;                       // with generateLevels: play every level first
    std::optional<std::string> readme;          // with generateLevels: write the level table into this file
    int width = 540;
    int height = 960;
    // --render-scale: the 3D view drawn at this share of the window's size (0.5..1), the UI at the
    // full size; or chosen from the frame times as the game runs (dynamic).
    float renderScale = 1;
    bool dynamicRenderScale = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
};

struct ParseResult {
    bool ok = false;
    bool exitNow = false;  // --help was asked: print `message` and end with 0
    std::string message;   // the help text, or the one-line reason for a bad command line
    Options options;
};

ParseResult ParseOptions(const std::vector<std::string>& arguments);

}  // namespace puffrun
