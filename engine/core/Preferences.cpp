/*
 * Keeps typed key-value settings in memory and mirrors them in one JSON file, where each key maps
 * to an object whose single member names the type, as in {"volume": {"float": 0.5}}. Construction
 * loads the file; getters and setters then work on the map alone, and Save rewrites the whole file
 * if something changed. dirty_ marks changes not yet saved, while fileHasDroppedContent_ marks a
 * file with content that did not reach the map. Unusable content leads to a warning and whatever
 * could be loaded, not to a failed construction.
 */
#include "engine/core/Preferences.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// These words are part of the file format: Save writes them and ParseEntry matches them, so
// renaming one turns entries in existing files into malformed ones.
constexpr const char* kIntKind = "int";
constexpr const char* kFloatKind = "float";
constexpr const char* kStringKind = "string";
// JSON has no number for these three values and the library would dump them as null, so they are
// stored as strings under the float kind.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";
// How many skipped entries a warning names before it only counts the rest.
constexpr size_t kNamedSkips = 5;

// Keys come from the file and may be anything; keep log lines readable.
std::string ShownKey(std::string_view key) {
    constexpr size_t kLimit = 64;
    if (key.size() <= kLimit) return std::string(key);
    return std::string(key.substr(0, kLimit)) + "...";
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the player does not need that.
std::string WithoutExceptionTag(std::string_view message) {
    if (!message.empty() && message.front() == '[') {
        size_t end = message.find("] ");
        if (end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    return std::string(message);
}

Json FloatToJson(float value) {
    if (std::isnan(value)) return kNaN;
    if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
    // Prefer the shortest decimal that reads back to this float ("0.1" rather than the
    // double 0.10000000149011612): the file stays readable. The double it parses to is
    // checked to convert back exactly, so the round trip never depends on that being so.
#if defined(__cpp_lib_to_chars)
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    auto parsed = std::from_chars(text, written.ptr, shortest);
    // The range test must come before the cast, because converting a double beyond float range is
    // undefined. It matters for the largest float: its shortest text, 3.4028235e+38, parses to a
    // double slightly above the float maximum, so the exact widened value below is returned
    // instead, and ParseEntry accepts that one.
    if (written.ec == std::errc() && parsed.ec == std::errc() &&
        std::fabs(shortest) <= static_cast<double>(std::numeric_limits<float>::max()) &&
        static_cast<float>(shortest) == value)
        return shortest;
#else
    // A standard library without float to_chars (the WebAssembly build's): the fewest significant
    // digits that read back to this float; nine always do.
    for (int digits = 1; digits <= 9; ++digits) {
        char text[32];
        // 0.1f is settled on the first pass with "0.1"; values that need more digits go round
        // again.
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        const double shortest = std::strtod(text, nullptr);
        if (static_cast<float>(shortest) == value) return shortest;
    }
#endif
    // Widening a float to double is exact, so this fallback also reads back to the same float.
    return static_cast<double>(value);
}

// A file entry turned into a value, or the reason it cannot be one.
struct ParsedEntry {
    // Exactly one of the two is set: value on success, problem on failure. problem points to a
    // string literal, so it needs no owner.
    std::optional<std::variant<int, float, std::string>> value;
    const char* problem = nullptr;
};

ParsedEntry ParseEntry(const Json& entry) {
    // The size test also makes begin() below safe to dereference. An entry such as {"int": 1,
    // "float": 2} is refused whole rather than picking one member.
    if (!entry.is_object() || entry.size() != 1)
        return {std::nullopt, "expected an object with one member: int, float or string"};
    const auto member = entry.begin();
    const std::string& kind = member.key();
    const Json& content = member.value();
    if (kind == kIntKind) {
        // 1.0 is refused here, since the parser stores it as a floating-point number even though
        // its value is whole.
        if (!content.is_number_integer()) return {std::nullopt, "the int is not an integer number"};
        // The parser stores non-negative integers as unsigned. Reading them as uint64 keeps a huge
        // number from wrapping to a negative one that might pass the range test: 3000000000 is
        // refused here, while -5 takes the signed path below.
        if (content.is_number_unsigned()) {
            auto number = content.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return {std::nullopt, "the int is out of range"};
            return {static_cast<int>(number), nullptr};
        }
        auto number = content.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return {std::nullopt, "the int is out of range"};
        return {static_cast<int>(number), nullptr};
    }
    if (kind == kFloatKind) {
        if (content.is_string()) {
            const auto& text = content.get_ref<const std::string&>();
            if (text == kNaN) return {std::numeric_limits<float>::quiet_NaN(), nullptr};
            if (text == kInfinity) return {std::numeric_limits<float>::infinity(), nullptr};
            if (text == kMinusInfinity) return {-std::numeric_limits<float>::infinity(), nullptr};
            return {std::nullopt, "the float is not a number"};
        }
        // Integers count as numbers too, so {"float": 1} loads as 1.0f.
        if (!content.is_number()) return {std::nullopt, "the float is not a number"};
        double number = content.get<double>();
        // Refuses 1e40, for example, before the cast, which would be undefined for it. Written as
        // a negated <= so that a NaN would fail as well.
        if (!(std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
            return {std::nullopt, "the float is out of range"};
        return {static_cast<float>(number), nullptr};
    }
    if (kind == kStringKind) {
        if (!content.is_string()) return {std::nullopt, "the string is not text"};
        return {content.get<std::string>(), nullptr};
    }
    return {std::nullopt, "unknown kind (expected int, float or string)"};
}

std::uint32_t FloatBits(float value) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<std::uint32_t>(value);
#else
    std::uint32_t bits;
    // Copying the bytes avoids the undefined behaviour of reading a float through an integer
    // pointer.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
#endif
}

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
    // The kind is part of the value: replacing int 1 with float 1.0 counts as a change.
    if (a.index() != b.index()) return false;
    // Compare floats by their bits: NaN equals itself, 0 and -0 differ.
    if (const float* left = std::get_if<float>(&a))
        return FloatBits(*left) == FloatBits(std::get<float>(b));
    return a == b;
}

}  // namespace

Preferences::Preferences(fs::path file) : file_(std::move(file)) {
    Load();
}

void Preferences::Load() {
    const std::string shown = file_.string();
    // Common exit for a file that cannot be used. Setting the flag lets DeleteAll know there is
    // still something on disk to wipe, although the map is empty.
    auto startEmpty = [&](std::string_view why) {
        values_.clear();
        fileHasDroppedContent_ = true;
        Log::Warning(
            Format("Preferences file '{0}' {1}; starting with no preferences (the file is left as it "
                   "is until preferences are saved)",
                   shown, why));
    };

    std::error_code ec;
    // Looks at the link itself rather than its target, so a dangling link can be told apart below.
    // A missing file is the normal first run and gives no warning; other status errors go on to
    // the read, which reports them.
    auto status = fs::symlink_status(file_, ec);
    if (status.type() == fs::file_type::not_found) return;
    // A dangling link reads as missing too: the first save replaces it with a file.
    if (status.type() == fs::file_type::symlink && !fs::exists(file_, ec) && !ec) return;

    std::string error;
    auto bytes = ReadWholeFile(file_, &error, kMaxFileBytes);
    if (!bytes) return startEmpty(Format("could not be read ({0})", error));
    if (bytes->find_first_not_of(" \t\r\n") == std::string::npos) return startEmpty("is empty");

    Json document;
    try {
        // The parser keeps its nesting on the heap and the value is destroyed without
        // recursion, so deeply nested input costs memory, not the stack.
        document = Json::parse(*bytes);
    } catch (const Json::exception& e) {
        return startEmpty(Format("is not valid JSON ({0})", WithoutExceptionTag(e.what())));
    }
    // The document holds its own copies, so the raw text can be freed before the map is filled.
    bytes.reset();
    if (!document.is_object())
        return startEmpty(Format("must hold a JSON object, not {0}", document.type_name()));

    std::string named;
    size_t skipped = 0;
    // A malformed entry costs just itself; the others still load.
    for (const auto& [key, entry] : document.items()) {
        ParsedEntry parsed = ParseEntry(entry);
        if (parsed.value) {
            values_.insert_or_assign(key, std::move(*parsed.value));
            continue;
        }
        // skipped is raised after this test, so the first name gets no separator. With seven bad
        // entries, five are named and the list ends in "and 2 more".
        if (skipped < kNamedSkips)
            named += Format("{0}'{1}' ({2})", skipped ? ", " : "", ShownKey(key), parsed.problem);
        ++skipped;
    }
    if (skipped > 0) {
        // dirty_ is left alone, so loading by itself does not make Save discard the skipped
        // entries; they go with the first save that follows a change.
        fileHasDroppedContent_ = true;
        if (skipped > kNamedSkips) named += Format(" and {0} more", skipped - kNamedSkips);
        Log::Warning(Format("Preferences file '{0}': skipped {1} malformed {2}: {3}", shown, skipped,
                            skipped == 1 ? "entry" : "entries", named));
    }
}

// The result points into values_, so use it before changing the map.
const Preferences::Value* Preferences::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void Preferences::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // Storing the same value again leaves dirty_ as it was, which spares Save a needless
        // write.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    }
    dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    // Kinds are not converted: a key stored as float 3.0 gives defaultValue here. The float and
    // string getters follow the same rule.
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string defaultValue) const {
    const Value* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : defaultValue;
}

bool Preferences::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    // An empty map is not enough to stop: if the file holds content that was dropped on load, the
    // next Save must still overwrite it with an empty object.
    if (values_.empty() && !fileHasDroppedContent_) return;
    values_.clear();
    dirty_ = true;
}

bool Preferences::Save() {
    // Having nothing to write counts as success.
    if (!dirty_) return true;

    // A default Json is null, and with no preferences it would be saved as "null", which Load
    // refuses because it is not an object.
    Json document = Json::object();
    for (const auto& [key, value] : values_) {
        Json entry;
        if (const int* number = std::get_if<int>(&value))
            entry[kIntKind] = *number;
        else if (const float* real = std::get_if<float>(&value))
            entry[kFloatKind] = FloatToJson(*real);
        else
            entry[kStringKind] = std::get<std::string>(value);
        document[key] = std::move(entry);
    }

    std::string text;
    try {
        text = document.dump(4);
    } catch (const Json::type_error&) {
        // Only text that is not valid UTF-8 makes dumping fail. Name the keys involved,
        // then save with the bad bytes replaced rather than losing every preference.
        std::vector<std::string> keys;
        // Dumps each key and string separately to find the ones that throw. An entry with both a
        // bad key and a bad string is listed once, as the first throw leaves the try block.
        for (const auto& [key, value] : values_) {
            const std::string* string = std::get_if<std::string>(&value);
            try {
                (void)Json(key).dump();
                if (string) (void)Json(*string).dump();
            } catch (const Json::type_error&) {
                // The key may itself be the invalid text, so it is dumped with replacement; a
                // strict dump would throw again from inside this handler.
                keys.push_back(ShownKey(Json(key).dump(-1, ' ', false, Json::error_handler_t::replace)));
            }
        }
        std::string list;
        for (size_t i = 0; i < keys.size(); ++i) list += (i ? ", " : "") + keys[i];
        Log::Warning(
            Format("Preferences for '{0}' hold text that is not valid UTF-8 (keys {1}); the invalid bytes "
                   "are saved as U+FFFD",
                   file_.string(), list));
        text = document.dump(4, ' ', false, Json::error_handler_t::replace);
    }
    text += '\n';

    std::string error;
    if (!WriteFileAtomically(file_, text, &error)) {
        Log::Error(Format("Could not save preferences: {0}", error));
        // dirty_ stays set, so a later Save tries again.
        return false;
    }
    dirty_ = false;
    // The file now matches the map, so nothing dropped on load remains in it.
    fileHasDroppedContent_ = false;
    return true;
}

}  // namespace engine
