/*
 * Turns a run recording into JSON text and back, holding both directions to the same limits.
 * Saving checks the counts, builds the text, checks its size and only then writes the file.
 * Loading takes the file's text through two stages: while the parser runs, a callback converts
 * each frame and drops its JSON, then the remaining head is checked and joined with the converted
 * frames. The stages share one StreamedFrames object, which also holds back a bad frame's problem
 * until the head has passed. Malformed input travels as a thrown Problem and leaves the public
 * functions as an empty result with a one-line reason.
 */
#include "app/Recording.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>

#include "app/MemoryReserve.h"
#include "app/PrintableText.h"
#include "engine/core/AtomicFile.h"
#include "framework/save/Base64.h"

namespace puffrun {

using nlohmann::json;

namespace {

// The longest frame either host ever runs is 0.1 s; a second leaves room and keeps a hostile file
// from jumping the clock.
constexpr double kMaxFrameSeconds = 1;
// Bounds the per-frame screen sizes as well as the width and height options, so the casts to int
// after the range checks lose nothing.
constexpr int kMaxScreenPixels = 16384;

// These words are the ones ReadPointerEvent compares against, so a change here must be made there
// too or saved recordings stop loading.
const char* KindName(engine::PointerEvent::Kind kind) {
    switch (kind) {
        case engine::PointerEvent::Kind::Down:
            return "down";
        case engine::PointerEvent::Kind::Move:
            return "move";
        case engine::PointerEvent::Kind::Up:
            return "up";
    }
    // Reached only for a value outside the enumerators.
    return "down";
}

// An unset option is written as null rather than left out; OptionalMember treats null as absent,
// so it reads back unset.
json OptionalJson(const std::optional<std::string>& value) {
    return value ? json(*value) : json();
}
json OptionalJson(const std::optional<int>& value) {
    return value ? json(*value) : json();
}

// Writes a frame compactly: what equals its default is left out and ReadFrame fills it in again.
// The index is written so that ReadFrame can detect lost or reordered lines.
json FrameJson(uint64_t index, const RecordedFrame& frame) {
    json out = {{"frame", index}, {"seconds", frame.time.seconds}};
    if (frame.time.realSeconds != frame.time.seconds) out["real"] = frame.time.realSeconds;
    // ReadFrame refuses a recording whose frame 0 lacks this, so the first frame must carry a
    // screen size.
    if (frame.screen) out["screen"] = {frame.screen->first, frame.screen->second};
    if (!frame.pauses.empty()) out["pauses"] = frame.pauses;
    if (!frame.pointer.empty()) {
        json pointer = json::array();
        for (const engine::PointerEvent& event : frame.pointer)
            pointer.push_back({{"kind", KindName(event.kind)},
                               {"finger", event.pointerId},
                               {"x", event.position.x},
                               {"y", event.position.y}});
        out["pointer"] = std::move(pointer);
    }
    return out;
}

// Reading: each check throws a Problem naming the JSON location and what is wrong, which FromText
// turns into its one-line reason.
struct Problem {
    std::string where;
    std::string what;
};

// A found value for a message: scalars as written, shortened; lists and objects by their kind only.
std::string Describe(const json& value) {
    if (value.is_structured()) return std::string("a JSON ") + (value.is_array() ? "list" : "object");
    // dump() keeps the quotes around a string, so the message shows "5" and 5 differently.
    std::string text = value.dump();
    // Text of 41 characters or more is cut to 37 plus three dots, 40 in all, which keeps the
    // message short.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Being [[noreturn]], a failed check ends the read, so the lines after it can use the value
// without an else.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw Problem{where, what};
}

// Returns a reference into `object`, which must outlive its use. A member that is present but null
// is returned as it is, and the typed reader that gets it refuses it.
const json& Member(const json& object, const std::string& where, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) Fail(where, std::string("missing \"") + key + "\"");
    return *found;
}

// Null and absent give the same nullptr, which matches how ToText writes unset options.
const json* OptionalMember(const json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

std::string ReadString(const json& value, const std::string& where) {
    if (!value.is_string()) Fail(where, "expected a string, found " + Describe(value));
    return value.get<std::string>();
}

// Accepts whole numbers from `low` to `high`, both included. A number written with a fraction or
// exponent, such as 3.0, is stored as floating point and refused.
int64_t ReadInteger(const json& value, const std::string& where, int64_t low, int64_t high) {
    int64_t number = 0;
    // Tested first because the library counts unsigned values as integers too, and stores
    // non-negative numbers from the text as unsigned.
    if (value.is_number_unsigned()) {
        const uint64_t unsignedValue = value.get<uint64_t>();
        // Must come before the cast: 18446744073709551615 would turn into -1, which the range
        // allowed for a finger id would accept.
        if (unsignedValue > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            Fail(where, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                            ", found " + Describe(value));
        number = static_cast<int64_t>(unsignedValue);
    } else if (value.is_number_integer()) {
        number = value.get<int64_t>();
    } else {
        Fail(where, "expected a whole number, found " + Describe(value));
    }
    if (number < low || number > high)
        Fail(where, "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        ", found " + Describe(value));
    return number;
}

// A level or scene the replay opens, and names in its messages: no control characters.
std::string ReadPath(const json& value, const std::string& where) {
    std::string path = ReadString(value, where);
    // A backslash does not count as a control character here, so paths with backslashes pass. The
    // message escapes the path, since it is refused for what it would do to the output.
    if (HasControlCharacter(path)) Fail(where, "'" + PrintableText(path) + "' holds a control character");
    return path;
}

bool ReadBool(const json& value, const std::string& where) {
    if (!value.is_boolean()) Fail(where, "expected true or false, found " + Describe(value));
    return value.get<bool>();
}

// Accepts 0 to 1 s, both ends included, and whole numbers as well as fractions. It serves both
// `seconds` and `real`.
double ReadFrameSeconds(const json& value, const std::string& where) {
    if (!value.is_number()) Fail(where, "expected a frame time in seconds, found " + Describe(value));
    const double seconds = value.get<double>();
    if (!std::isfinite(seconds) || seconds < 0)
        Fail(where, "a frame time of " + Describe(value) + " s: it must not be negative");
    if (seconds > kMaxFrameSeconds)
        Fail(where, "a frame time of " + Describe(value) + " s: no frame runs longer than 1 s");
    return seconds;
}

float ReadCoordinate(const json& value, const std::string& where) {
    if (!value.is_number()) Fail(where, "expected a position in pixels, found " + Describe(value));
    const double number = value.get<double>();
    // The range is checked on the double, because converting a value beyond FLT_MAX to float is
    // undefined. Negative and off-screen positions pass.
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX)
        Fail(where, "a position of " + Describe(value) + " pixels is beyond every screen");
    return static_cast<float>(number);
}

// All four members are required, and each reader gets the member's own path, so a message points
// at, say, /frames/3/pointer/0/x.
engine::PointerEvent ReadPointerEvent(const json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "expected a pointer event object, found " + Describe(value));
    engine::PointerEvent event;
    const std::string kind = ReadString(Member(value, where, "kind"), where + "/kind");
    if (kind == "down") event.kind = engine::PointerEvent::Kind::Down;
    else if (kind == "move") event.kind = engine::PointerEvent::Kind::Move;
    else if (kind == "up") event.kind = engine::PointerEvent::Kind::Up;
    else Fail(where + "/kind", "expected \"down\", \"move\" or \"up\", found \"" + kind + "\"");
    // Any int is a valid finger id, negative ones included; the range only makes the cast
    // lossless.
    event.pointerId = static_cast<int>(ReadInteger(Member(value, where, "finger"), where + "/finger",
                                                   std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    event.position.x = ReadCoordinate(Member(value, where, "x"), where + "/x");
    event.position.y = ReadCoordinate(Member(value, where, "y"), where + "/y");
    return event;
}

// `index` is the frame's position in the list, and the number written in the frame must equal it.
RecordedFrame ReadFrame(const json& value, const std::string& where, uint64_t index) {
    if (!value.is_object()) Fail(where, "expected a frame object, found " + Describe(value));
    const json& number = Member(value, where, "frame");
    if (!number.is_number_unsigned()) Fail(where + "/frame", "expected a frame number, found " + Describe(number));
    const uint64_t frame = number.get<uint64_t>();
    if (frame != index) {
        // At index 5, a frame numbered 3 is reported as out of order after frame 4, and one
        // numbered 7 as a gap where 5 belongs. At index 0 this branch cannot be taken, as the
        // number is unsigned, so index - 1 does not wrap.
        if (frame < index)
            Fail(where + "/frame", "frame " + std::to_string(frame) + " comes after frame " + std::to_string(index - 1) +
                                       ": the frames are out of order");
        Fail(where + "/frame", "frame " + std::to_string(frame) + " where frame " + std::to_string(index) +
                                   " belongs: a frame is missing");
    }
    RecordedFrame out;
    out.time.seconds = ReadFrameSeconds(Member(value, where, "seconds"), where + "/seconds");
    // Set before `real` is looked for, because FrameJson leaves `real` out when the two times are
    // equal.
    out.time.realSeconds = out.time.seconds;
    if (const json* real = OptionalMember(value, "real")) out.time.realSeconds = ReadFrameSeconds(*real, where + "/real");
    // On later frames an absent size stays empty, meaning that the screen has not changed; only
    // frame 0 has nothing to fall back on.
    if (const json* screen = OptionalMember(value, "screen")) {
        if (!screen->is_array() || screen->size() != 2)
            Fail(where + "/screen", "expected [width, height] in pixels, found " + Describe(*screen));
        out.screen = {static_cast<int>(ReadInteger((*screen)[0], where + "/screen/0", 1, kMaxScreenPixels)),
                      static_cast<int>(ReadInteger((*screen)[1], where + "/screen/1", 1, kMaxScreenPixels))};
    } else if (index == 0) {
        Fail(where, "the first frame needs the \"screen\" size");
    }
    // An absent, null or empty list all give a frame without pause notifications.
    if (const json* pauses = OptionalMember(value, "pauses")) {
        if (!pauses->is_array()) Fail(where + "/pauses", "expected a list of true and false, found " + Describe(*pauses));
        for (size_t i = 0; i < pauses->size(); ++i)
            out.pauses.push_back(ReadBool((*pauses)[i], where + "/pauses/" + std::to_string(i)));
    }
    if (const json* pointer = OptionalMember(value, "pointer")) {
        if (!pointer->is_array()) Fail(where + "/pointer", "expected a list of pointer events, found " + Describe(*pointer));
        for (size_t i = 0; i < pointer->size(); ++i)
            out.pointer.push_back(ReadPointerEvent((*pointer)[i], where + "/pointer/" + std::to_string(i)));
    }
    return out;
}

// Only headless, width and height are required; the others keep their defaults when absent or
// null.
RecordedOptions ReadOptions(const json& value) {
    const std::string where = "/options";
    if (!value.is_object()) Fail(where, "expected an object, found " + Describe(value));
    RecordedOptions options;
    options.headless = ReadBool(Member(value, where, "headless"), where + "/headless");
    if (const json* scene = OptionalMember(value, "scene")) options.scene = ReadPath(*scene, where + "/scene");
    if (const json* level = OptionalMember(value, "level")) options.level = ReadPath(*level, where + "/level");
    if (const json* levels = OptionalMember(value, "levels"))
        options.levels = static_cast<int>(ReadInteger(*levels, where + "/levels", 1, 1000000));
    options.width = static_cast<int>(ReadInteger(Member(value, where, "width"), where + "/width", 64, kMaxScreenPixels));
    options.height =
        static_cast<int>(ReadInteger(Member(value, where, "height"), where + "/height", 64, kMaxScreenPixels));
    // Read after the height, which bounds it: with a height of 960 the notch may be 0 to 959.
    if (const json* notch = OptionalMember(value, "notch"))
        options.notch = static_cast<int>(ReadInteger(*notch, where + "/notch", 0, options.height - 1));
    // Any string is accepted here, not just the values the field's comment lists.
    if (const json* autoplay = OptionalMember(value, "autoplay"))
        options.autoplay = ReadString(*autoplay, where + "/autoplay");
    return options;
}

// Reads the frames as the parser meets them and drops their JSON, so that no more than one frame at
// a time is held as JSON values (which take about ten times the size of their text). It counts what
// a frame holds as it goes, so that a recording beyond the limits is refused before it fills memory.
// A frame that does not read is kept as the first problem and reported after the head, whose format
// and version come first.
class StreamedFrames {
public:
    // Frame values beyond the pointer events and pauses: the frame number, times, screen size.
    static constexpr size_t kMaxFrameValues =
        Recording::kMaxPointerEventsPerFrame * 5 + Recording::kMaxPausesPerFrame + 16;
    // Everything outside the frames: format, version, build, content, options and the data files.
    static constexpr size_t kMaxHeadValues = 1024;

    // Holds the converted frames until Read moves them into the recording.
    std::vector<RecordedFrame> frames;
    // Once set, later frames are still counted but no longer converted.
    std::optional<Problem> problem;

    // The parser's callback: false drops what was just read from the document.
    bool Heard(int depth, json::parse_event_t event, json& parsed) {
        using Event = json::parse_event_t;
        // Checked on every parser event, before the event is counted or stored.
        MemoryReserve::ThrowIfSpent();
        // Depth is the nesting level: the root object is 0, its keys and their values 1, a frame
        // 2, a frame's keys and values 3, and an entry of `pointer` or `pauses` 4. Deeper keys
        // leave member_ alone, so it keeps naming the top-level member.
        if (depth == 1 && event == Event::key) member_ = parsed.get<std::string>();
        // Only a list starts streaming. If "frames" is something else, its values count towards
        // the head and Read refuses it by type.
        if (depth == 1 && event == Event::array_start && member_ == "frames") {
            inFrames_ = true;
            return true;
        }
        if (!inFrames_) {
            // Counts scalars and the starts of lists and objects, but not keys, ends or the root.
            // The 1024th value passes and the 1025th is refused.
            if (depth >= 1 && (event == Event::value || event == Event::object_start || event == Event::array_start) &&
                ++headValues_ > kMaxHeadValues)
                throw Problem{"", "more than " + std::to_string(kMaxHeadValues) +
                                      " values besides the frames; a recording holds no more"};
            return true;
        }
        // Members after the frames list count towards the head again, so the order of the members
        // in the file does not matter.
        if (depth == 1 && event == Event::array_end) {
            inFrames_ = false;
            return true;
        }
        if (depth == 2) return FrameHeard(event, parsed);
        // Inside a frame.
        if (depth == 3 && event == Event::key) frameMember_ = parsed.get<std::string>();
        // Keys and ends are not counted, so a pointer event counts as five values: its object and
        // four members.
        if (event == Event::key || event == Event::object_end || event == Event::array_end) return true;
        // The limit comes to 1024 * 5 + 64 + 16 = 5200. It also stops a frame padded with unknown
        // members, which the two narrower limits below would not see.
        if (++values_ > kMaxFrameValues)
            throw Problem{Where(), "a frame of more than " + std::to_string(kMaxFrameValues) + " values"};
        // Depth 4 is an entry of the list itself; the members of a pointer event lie at depth 5
        // and are not counted as events.
        if (depth == 4 && frameMember_ == "pointer" && ++pointer_ > Recording::kMaxPointerEventsPerFrame)
            throw Problem{Where() + "/pointer", "more than " + std::to_string(Recording::kMaxPointerEventsPerFrame) +
                                                    " pointer events in one frame; a recording holds no more"};
        if (depth == 4 && frameMember_ == "pauses" && ++pauses_ > Recording::kMaxPausesPerFrame)
            throw Problem{Where() + "/pauses", "more than " + std::to_string(Recording::kMaxPausesPerFrame) +
                                                   " pause notifications in one frame; a recording holds no more"};
        return true;
    }

private:
    // Handles a frame as a whole: true at its start lets the parser build it, and false at its end
    // drops the built JSON once it has been converted.
    bool FrameHeard(json::parse_event_t event, json& parsed) {
        using Event = json::parse_event_t;
        if (event == Event::object_start || event == Event::array_start) {
            // Checked at the start of a frame, so the one beyond the limit is refused before its
            // contents are parsed.
            if (seen_ == Recording::kMaxFrames)
                throw Problem{"/frames", "more than " + std::to_string(Recording::kMaxFrames) +
                                             " frames; a recording holds no more (9 hours at 60 frames a second)"};
            // The per-frame counters must start from zero, or the limits would apply to the frames
            // together.
            values_ = pointer_ = pauses_ = 0;
            frameMember_.clear();
            return true;
        }
        // Ends and bare values both complete an entry of the list. An entry that is not an object
        // also goes to ReadFrame, which refuses it by type.
        if (event != Event::object_end && event != Event::array_end && event != Event::value) return true;
        // Counted even after a problem, so that the frame limit and the positions in messages stay
        // right.
        const uint64_t index = seen_++;
        // Parsing goes on after a bad frame, so broken JSON or an exceeded limit further on is
        // reported in its place.
        if (problem) return false;
        RecordedFrame frame;
        try {
            frame = ReadFrame(parsed, "/frames/" + std::to_string(index), index);
        } catch (const Problem& found) {
            problem = found;
            return false;
        }
        pointerEvents_ += frame.pointer.size();
        // A limit is thrown at once and ends the parse, unlike a frame that does not read, which
        // is kept for later.
        if (pointerEvents_ > Recording::kMaxPointerEvents)
            throw Problem{"/frames/" + std::to_string(index) + "/pointer",
                          "more than " + std::to_string(Recording::kMaxPointerEvents) +
                              " pointer events in all; a recording holds no more"};
        frames.push_back(std::move(frame));
        return false;
    }

    // seen_ grows only when a frame ends, so inside the third frame it is still 2 and this gives
    // /frames/2.
    std::string Where() const { return "/frames/" + std::to_string(seen_); }

    std::string member_;       // the recording's member being read
    std::string frameMember_;  // the frame's member being read
    bool inFrames_ = false;
    uint64_t seen_ = 0;  // frames read so far (the index of the one being read)
    size_t values_ = 0, pointer_ = 0, pauses_ = 0;  // in the frame being read
    // Runs over all converted frames and is not reset between them.
    size_t pointerEvents_ = 0;
    size_t headValues_ = 0;
};

// Checks the head in a fixed order, format and version first, so that a foreign file or another
// version is named as such and not by some detail further in. It empties `streamed`, which can be
// used once.
Recording Read(const json& document, StreamedFrames& streamed) {
    if (!document.is_object()) Fail("", "expected a recording object, found " + Describe(document));
    // A missing, null or wrongly typed format gives the same message as a wrong one.
    const json* format = OptionalMember(document, "format");
    if (!format || !format->is_string() || format->get<std::string>() != Recording::kFormat)
        Fail("/format", "not a PuffRun recording (expected \"format\": \"puffrun-recording\")");
    const json& version = Member(document, "", "version");
    // Only the exact version is accepted; older and newer ones are both refused.
    if (!version.is_number_integer() || version.get<int64_t>() != Recording::kVersion)
        Fail("/version", "version " + Describe(version) + " of the recording format; this build reads version " +
                             std::to_string(Recording::kVersion));
    Recording recording;
    recording.build = ReadString(Member(document, "", "build"), "/build");
    recording.contentHash = ReadString(Member(document, "", "content"), "/content");
    recording.options = ReadOptions(Member(document, "", "options"));
    if (const json* data = OptionalMember(document, "data")) {
        if (!data->is_object()) Fail("/data", "expected an object of file names and Base64, found " + Describe(*data));
        for (const auto& [name, bytes] : data->items()) {
            const std::string where = "/data/" + PrintableText(name);
            // Only plain file names: the replay writes them into its own data folder.
            if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
                Fail(where, "not a plain file name");
            auto decoded = TolvarGames::Save::Base64::Decode(ReadString(bytes, where));
            if (!decoded) Fail(where, "not valid Base64");
            // The limit applies to the decoded bytes, the same measure WithinLimits uses when
            // saving.
            if (decoded->size() > Recording::kMaxDataFileBytes)
                Fail(where, "a saved-data file of " + std::to_string(decoded->size()) + " bytes; a recording holds at most " +
                                std::to_string(Recording::kMaxDataFileBytes) + " a file");
            recording.startingData[name] = std::move(*decoded);
        }
    }
    // The callback has already dropped the entries from this list, so only its presence and type
    // are checked here.
    const json& frames = Member(document, "", "frames");
    if (!frames.is_array()) Fail("/frames", "expected a list of frames, found " + Describe(frames));
    // The head has passed by now, so the first bad frame becomes the reason.
    if (streamed.problem) throw *streamed.problem;
    recording.frames = std::move(streamed.frames);
    return recording;
}

}  // namespace

// Builds the text without checking any limit; Save does that around it. Saved data goes in as
// Base64 because it may hold arbitrary bytes, while JSON strings must be valid UTF-8.
std::string Recording::ToText() const {
    json data = json::object();
    for (const auto& [name, bytes] : startingData) data[name] = TolvarGames::Save::Base64::Encode(bytes);
    const json head = {
        {"format", kFormat},
        {"version", kVersion},
        {"build", build},
        {"content", contentHash},
        {"options",
         {{"headless", options.headless},
          {"scene", OptionalJson(options.scene)},
          {"level", OptionalJson(options.level)},
          {"levels", OptionalJson(options.levels)},
          {"notch", OptionalJson(options.notch)},
          {"width", options.width},
          {"height", options.height},
          {"autoplay", options.autoplay.empty() ? json() : json(options.autoplay)}}},
        {"data", data},
    };
    // The head indented, then one frame a line, so that a recording reads and diffs well.
    std::string text = head.dump(2);
    // Removes the closing line of the head so that the frames can follow as one more member; the
    // last append closes the object again.
    text.erase(text.size() - 2);  // "\n}"
    text += ",\n  \"frames\": [";
    for (size_t i = 0; i < frames.size(); ++i) {
        text += i ? ",\n    " : "\n    ";
        // dump() without an indent puts the whole frame on one line.
        text += FrameJson(i, frames[i]).dump();
    }
    // Without frames the list closes right after its bracket, as []; otherwise the bracket gets
    // its own line.
    text += frames.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

// Applies the count limits that loading enforces, so that a recording which would be refused later
// is not saved. A count equal to its limit passes, and `error` may be null.
bool Recording::WithinLimits(std::string* error) const {
    // Returns false so that each check can report and leave in one statement.
    auto over = [&](const std::string& what) {
        if (error) *error = what + "; a recording holds no more";
        return false;
    };
    if (frames.size() > kMaxFrames) return over(std::to_string(frames.size()) + " frames");
    size_t pointer = 0;
    for (const RecordedFrame& frame : frames) {
        if (frame.pointer.size() > kMaxPointerEventsPerFrame)
            return over(std::to_string(frame.pointer.size()) + " pointer events in one frame");
        if (frame.pauses.size() > kMaxPausesPerFrame)
            return over(std::to_string(frame.pauses.size()) + " pause notifications in one frame");
        pointer += frame.pointer.size();
    }
    if (pointer > kMaxPointerEvents) return over(std::to_string(pointer) + " pointer events");
    for (const auto& [name, bytes] : startingData)
        if (bytes.size() > kMaxDataFileBytes)
            return over("a saved-data file (" + PrintableText(name) + ") of " + std::to_string(bytes.size()) + " bytes");
    return true;
}

bool Recording::Save(const std::string& file, std::string* error) const {
    if (!WithinLimits(error)) return false;
    const std::string text = ToText();
    // The size is known only once the text is built, so it cannot be part of WithinLimits. Nothing
    // has been written when this fails.
    if (text.size() > kMaxFileBytes) {
        if (error) *error = "a recording of " + std::to_string(text.size()) + " bytes; one holds at most " +
                            std::to_string(kMaxFileBytes);
        return false;
    }
    return engine::WriteFileAtomically(file, text, error);
}

// A Problem can come from either stage: a limit exceeded during the parse, or a failed check in
// Read. `error` may be null.
std::optional<Recording> Recording::FromText(std::string_view text, std::string* error) {
    json document;
    StreamedFrames streamed;
    try {
        // The callback fills `streamed` by reference while the parser builds the document, which
        // ends up holding the head and an emptied frames list.
        document = json::parse(text, [&streamed](int depth, json::parse_event_t event, json& parsed) {
            return streamed.Heard(depth, event, parsed);
        });
    } catch (const Problem& problem) {
        // A problem with the whole document has an empty location and gets no prefix; others read
        // like "/options/width: ...".
        if (error) *error = (problem.where.empty() ? std::string() : problem.where + ": ") + problem.what;
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        if (error) *error = "too large to play back in the memory there is";
        return std::nullopt;
    } catch (const json::exception& problem) {
        // Where it breaks off, without the library's prefix: a recording cut short is the usual case.
        std::string what = problem.what();
        if (const size_t end = what.find("] "); what.starts_with("[json.exception") && end != std::string::npos)
            what.erase(0, end + 2);
        if (error) *error = "not valid JSON (cut short or corrupt): " + what;
        return std::nullopt;
    }
    // Needs its own handlers, since Read runs on the finished document, outside the try around the
    // parser.
    try {
        MemoryReserve::ThrowIfSpent();
        return Read(document, streamed);
    } catch (const Problem& problem) {
        if (error) *error = (problem.where.empty() ? std::string() : problem.where + ": ") + problem.what;
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        if (error) *error = "too large to play back in the memory there is";
        return std::nullopt;
    }
}

std::optional<Recording> Recording::Load(const std::string& file, std::string* error) {
    // Memory running out anywhere in the read ends it with the one line below.
    MemoryReserve reserve;
    try {
        // The size limit is the one Save applies to the text it writes.
        std::optional<std::string> text = engine::ReadWholeFile(file, error, kMaxFileBytes);
        // Comes before the test for a missing text, so running out of memory is not reported as an
        // unreadable file.
        MemoryReserve::ThrowIfSpent();
        if (!text) return std::nullopt;
        // FromText handles its own failures, so an empty result comes back with its reason already
        // in `error` and is passed on unchanged.
        std::optional<Recording> recording = FromText(*text, error);
        MemoryReserve::ThrowIfSpent();
        return recording;
    } catch (const std::bad_alloc&) {
        if (error) *error = "too large to play back in the memory there is";
        return std::nullopt;
    }
}

}  // namespace puffrun
