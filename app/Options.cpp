/*
 * Turns the command line into an Options value, or into a message that says why it cannot. Each
 * option's text is first checked on its own by a validator while the library parses; values then
 * move from locals into Options, and last come the rules that involve several options at once. The
 * first problem found ends the work with its message, and ok is set only when everything has
 * passed.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

namespace puffrun {

namespace {

std::optional<uint64_t> ParseFrameCount(const std::string& text) {
    uint64_t count = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, count);
    // The whole text has to be digits: "12x" stops at the x, "-1" and " 5" do not start with a
    // digit, and a number beyond 64 bits comes back as an out-of-range error.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return count;
}

// A validator answers with an empty string when the text is fine and with the error message
// otherwise. The test is whether a count was read, not its value, so 0 frames is accepted.
const CLI::Validator FrameCount(
    [](const std::string& text) {
        return ParseFrameCount(text) ? std::string()
                                     : "expected a whole number of frames from 0 to 18446744073709551615, "
                                       "found " + text;
    },
    "FRAMES");

// NaN passes a "not below zero" test, and a run of NaN or infinite seconds would never end.
const CLI::Validator FiniteNonNegative(
    [](const std::string& text) {
        double value = 0;
        // The cast alone would let "nan" and "inf" through, so the finite test stands beside the
        // range test.
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < 0)
            return "expected a finite number of seconds, 0 or more, found " + text;
        return std::string();
    },
    "SECONDS");

// "play", "neglect" or "skip:K", K from 0 to 1000.
std::optional<int> ParseSkip(const std::string& text) {
    static const std::string prefix = "skip:";
    // A match at position 0 only: "play" and "neglect" end here with no value, which callers use
    // to tell them from a skip count.
    if (text.rfind(prefix, 0) != 0) return std::nullopt;
    int count = 0;
    const char* begin = text.data() + prefix.size();
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(begin, end, count);
    // "skip:3" gives 3, while "skip:" (no digits), "skip:3x" (text left over), "skip:-1" and
    // "skip:1001" give nothing. The sign needs its own test because a signed read accepts a minus.
    if (begin == end || error != std::errc() || stop != end || count < 0 || count > 1000) return std::nullopt;
    return count;
}

const CLI::Validator AutoplayKind(
    [](const std::string& text) {
        // ParseSkip is asked whether it found a count, so skip:0 passes although its count is
        // zero.
        if (text == "play" || text == "neglect" || ParseSkip(text)) return std::string();
        return "expected play, neglect or skip:K (K a whole number from 0 to 1000), found " + text;
    },
    "KIND");

// "dynamic", or a fixed scale from 0.5 to 1.
std::optional<float> ParseRenderScale(const std::string& text) {
    double value = 0;
    // Both ends are included: 0.5 and 1 pass, 0.49 does not. The range is tested on the double,
    // before it is narrowed to float. The word "dynamic" is no number and gives nothing here, so
    // callers have to look for it first.
    if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value) || value < 0.5 || value > 1)
        return std::nullopt;
    return static_cast<float>(value);
}

const CLI::Validator RenderScaleKind(
    [](const std::string& text) {
        if (text == "dynamic" || ParseRenderScale(text)) return std::string();
        return "expected dynamic or a scale from 0.5 to 1, found " + text;
    },
    "SCALE");

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& arguments) {
    ParseResult result;
    Options& o = result.options;
    CLI::App app{"PuffRun: steer a puffed-up runner along the road.", "puffrun"};
    std::string logLevel = "info";
    double seconds = 0;
    std::string frames;
    // Options that may be absent are parsed into plain locals and copied into the optionals of
    // Options only when they were given. That keeps "not given" apart from a given value that
    // equals the default, such as --notch 0.
    std::string dataDir, contentDir, report, screenshot, scene, level, audioCapture;
    int notch = 0;
    app.add_flag("--headless", o.headless, "no window, no audio device, fixed frame time");
    app.add_flag("--dev", o.dev, "run as the editor rather than as a device");
    app.add_flag("--validate", o.validate,
                 "check every scene, template and level of the content (road chains, level ends, "
                 "triggers, references, layers), run nothing; exit 2 on a problem");
    auto* dataOption =
        app.add_option("--data-dir", dataDir, "persistent data directory (default: XDG data home/PuffRun)");
    auto* contentOption = app.add_option("--content-dir", contentDir, "authored content directory")
                              ->check(CLI::ExistingDirectory);
    auto* secondsOption =
        app.add_option("--seconds", seconds, "stop after this much run time")->check(FiniteNonNegative);
    // Read here rather than by the library, which lets numbers beyond 64 bits through.
    auto* framesOption = app.add_option("--frames", frames, "stop after this many frames")->check(FrameCount);
    auto* reportOption =
        app.add_option("--report", report, "write a JSON summary of the run to this file at exit");
    auto* screenshotOption = app.add_option("--screenshot", screenshot,
                                            "save the last rendered frame as a PNG (needs the window)");
    auto* sceneOption = app.add_option("--scene", scene, "content path of the scene to open");
    auto* levelOption = app.add_option(
        "--level", level,
        "level to start at: a catalogue id (Level2), or a level file to play over and over, as a file or a "
        "content path (levels/demo.json)");
    int levels = 0;
    auto* levelsOption =
        app.add_option("--levels", levels, "stop after this many level results (won or failed)")
            ->check(CLI::Range(1, 1000000));
    std::string autoplay;
    // The value in braces is what a bare --autoplay stores, so the validator and the code below
    // see "play" and need no case for an empty kind.
    auto* autoplayOption =
        app.add_flag("--autoplay{play}", autoplay,
                     "a built-in player steers through the touch input; =neglect: straight down the "
                     "middle, collecting nothing; =skip:K: as play, but it lets the first K items each "
                     "obstacle needs go by")
            ->check(AutoplayKind);
    auto* notchOption =
        app.add_option("--notch", notch, "simulate a phone's notch: PIXELS at the top are unsafe")
            ->check(CLI::NonNegativeNumber);
    auto* audioCaptureOption = app.add_option(
        "--audio-capture", audioCapture, "render the whole run's mix into this WAV file (no speakers then)");
    auto* widthOption = app.add_option("--width", o.width, "window width in pixels")->check(CLI::Range(64, 16384));
    auto* heightOption =
        app.add_option("--height", o.height, "window height in pixels")->check(CLI::Range(64, 16384));
    std::string renderScale;
    auto* renderScaleOption =
        app.add_option("--render-scale", renderScale,
                       "draw the 3D view at this share of the window's size (0.5 to 1) and scale it up, the UI "
                       "at the full size; dynamic: chosen from the frame times as the game runs")
            ->check(RenderScaleKind);
    std::string record, replay;
    auto* recordOption = app.add_option(
        "--record", record, "write the run's pointer input and frame times to this file at exit, for --replay");
    auto* replayOption =
        app.add_option("--replay", replay, "play a recording made with --record instead of live input");
    std::string generateLevels, readme;
    auto* generateOption = app.add_option(
        "--generate-levels", generateLevels,
        "write the generated levels, their catalogue entries and the catalogue into the content folder DIR "
        "(from DIR/generator/Levels.json and the measurements in DIR/generator/Measured.json), run nothing");
    auto* measureOption = app.add_flag(
        "--measure", o.measure,
        "with --generate-levels: play every level first (autoplay, neglect, skipping items), add items where a "
        "level's margin is short, and write the measurements");
    auto* readmeOption =
        app.add_option("--readme", readme, "with --generate-levels: write the level table into this file");
    app.add_option("--log-level", logLevel, "info, warning, error or none")
        ->check(CLI::IsMember({"info", "warning", "error", "none"}, CLI::ignore_case));

    // The library's vector overload takes the arguments last one first and consumes them from the
    // back; handing them over in their normal order would pair options with the wrong values.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // Help ends the run without being an error: ok stays false, and exitNow tells the caller
        // to print the message and end with 0. It is caught before ParseError, its base class,
        // which would otherwise take it for a bad command line.
        result.exitNow = true;
        result.message = app.help();
        return result;
    } catch (const CLI::ParseError& error) {
        result.message = error.what();
        return result;
    }
    if (*dataOption) o.dataDir = dataDir;
    if (*contentOption) o.contentDir = contentDir;
    if (*secondsOption) o.seconds = seconds;
    // FrameCount has already accepted this text, so the second reading gives the same count rather
    // than nothing.
    if (*framesOption) o.frames = ParseFrameCount(frames);
    if (*reportOption) o.report = report;
    if (*screenshotOption) o.screenshot = screenshot;
    if (*sceneOption) o.scene = scene;
    if (*levelOption) o.level = level;
    if (*levelsOption) o.levels = levels;
    if (*notchOption) o.notch = notch;
    o.autoplay = autoplayOption->count() > 0;
    o.neglect = o.autoplay && autoplay == "neglect";
    // "skip:3" gives 3; "play" and "neglect" carry no count and give 0.
    if (o.autoplay) o.skip = ParseSkip(autoplay).value_or(0);
    if (*audioCaptureOption) o.audioCapture = audioCapture;
    if (*renderScaleOption) {
        o.dynamicRenderScale = renderScale == "dynamic";
        // The validator let through only "dynamic" or a readable scale, so the optional holds a
        // value here. With dynamic, renderScale keeps its default of 1.
        if (!o.dynamicRenderScale) o.renderScale = *ParseRenderScale(renderScale);
    }
    if (*recordOption) o.record = record;
    if (*replayOption) o.replay = replay;
    if (*generateOption) o.generateLevels = generateLevels;
    if (*readmeOption) o.readme = readme;
    // --measure and --readme only change how the levels are generated. When both are given without
    // it, the message names --measure.
    if (!o.generateLevels && (*measureOption || *readmeOption)) {
        result.message = std::string(*measureOption ? "--measure" : "--readme") + " needs --generate-levels";
        return result;
    }
    // A replay plays the input, level, window and saved data it was recorded with.
    if (o.replay) {
        // The first option in this order that was given is the one the message names. Their counts
        // are tested rather than their values, so --width 540 is refused as well, although it
        // equals the default. An option that changes what a recording fixes belongs in this list.
        for (CLI::Option* taken : {autoplayOption, levelOption, levelsOption, sceneOption, notchOption, widthOption,
                                   heightOption, dataOption}) {
            if (taken->count() == 0) continue;
            result.message = taken->get_name() + " cannot be used with --replay: the replay plays the input, level, "
                             "window and saved data it was recorded with";
            return result;
        }
    }
    if (o.scene && o.scene->empty()) {
        result.message = "--scene needs a content path such as scenes/Init.json";
        return result;
    }
    // Compared with the height in effect, the default included: at 960 pixels a notch of 959
    // passes and 960 is refused, as at least one row has to remain below it.
    if (o.notch && *o.notch >= o.height) {
        result.message = "--notch " + std::to_string(*o.notch) + " leaves no safe area in a window " +
                         std::to_string(o.height) + " pixels high";
        return result;
    }
    if (o.screenshot && o.headless) {
        result.message = "--screenshot needs the window: it cannot be used with --headless";
        return result;
    }
    engine::ParseLogLevel(logLevel, o.logLevel);
    // Reached only when no rule above has returned, so the caller may use the options only when
    // this is set.
    result.ok = true;
    return result;
}

}  // namespace puffrun
