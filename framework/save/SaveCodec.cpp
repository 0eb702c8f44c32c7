/*
 * Converts the save map to JSON text or CBOR and back. Writing gathers the entries in one object
 * and, for JSON only, first swaps non-finite doubles for tagged objects, since CBOR can carry them
 * directly. Reading checks the byte count, streams the parser's events through a builder that can
 * stop it early, requires an object at the top, then undoes the tagging and moves the members into
 * the map. The builder writes its reason straight into the caller's error string.
 */
#include "framework/save/SaveCodec.h"

#include <cmath>
#include <limits>

namespace TolvarGames::Save {

namespace {
using Json = nlohmann::json;

// The library's document builder with a depth limit: refusing to open a container stops the parser
// before it recurses (the binary reader recurses once per nesting level).
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    BoundedBuilder(Json& root, std::string& error) : Base(root, false), error_(error) {}

    bool start_object(std::size_t size) {
        // The outermost container counts as level 1, so with a limit of 32 the 33rd nested one is
        // refused.
        if (++depth_ > SaveCodec::kMaxDepth) return TooDeep();
        // The count is only a claim by the CBOR header; -1 means unknown, as in JSON text. An
        // entry takes at least one byte, so a count above the byte limit cannot be true.
        if (size != std::size_t(-1) && size > SaveCodec::kMaxBytes) return TooLarge();
        return Base::start_object(std::size_t(-1));
    }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t size) {
        if (++depth_ > SaveCodec::kMaxDepth) return TooDeep();
        if (size != std::size_t(-1) && size > SaveCodec::kMaxBytes) return TooLarge();
        return Base::start_array(std::size_t(-1));
    }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }
    // CBOR byte strings arrive here; returning false ends the parse.
    bool binary(Json::binary_t& value) {
        error_ = "binary values are not part of the save data";
        (void)value;
        return false;
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& exception) {
        // Keeps the first reason, which is why the string must be empty when parsing starts.
        if (error_.empty()) error_ = exception.what();
        (void)position;
        (void)token;
        return false;
    }

private:
    bool TooDeep() {
        error_ = "nesting deeper than " + std::to_string(SaveCodec::kMaxDepth) + " levels";
        return false;
    }
    bool TooLarge() {
        error_ = "a container claims more entries than the file can hold";
        return false;
    }
    std::string& error_;
    int depth_ = 0;
};
// JSON has no number for NaN or the infinities (the library writes them as null). In the JSON form
// such a double is written as {"$double": "NaN" | "Infinity" | "-Infinity"}: no value the game saves
// has that shape (record members are identifiers), and files written before it still read as they
// were.
constexpr const char* kDoubleTag = "$double";
// These texts end up in save files: if one changed, values already written with it would stay
// objects on reading.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

Json ToJsonForm(const Json& value) {
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // A pair that starts with a string makes the library build an object here, not a nested
        // array.
        if (std::isnan(number)) return Json{{kDoubleTag, kNaN}};
        if (std::isinf(number)) return Json{{kDoubleTag, number > 0 ? kInfinity : kMinusInfinity}};
        return value;
    }
    if (value.is_array()) {
        Json array = Json::array();
        for (const Json& item : value) array.push_back(ToJsonForm(item));
        return array;
    }
    if (value.is_object()) {
        Json object = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) object[it.key()] = ToJsonForm(it.value());
        return object;
    }
    return value;
}

// Turns the tagged doubles back into numbers, in place. The reader has bounded the depth.
void FromJsonForm(Json& value) {
    if (value.is_array()) {
        for (Json& item : value) FromJsonForm(item);
        return;
    }
    if (!value.is_object()) return;
    // Only an exact one-member match is converted. {"$double": "abc"} falls through and stays an
    // object.
    if (value.size() == 1) {
        auto tagged = value.find(kDoubleTag);
        if (tagged != value.end() && tagged->is_string()) {
            const auto& text = tagged->get_ref<const std::string&>();
            // The assignment destroys the string that `text` refers to, so each match returns at
            // once.
            if (text == kNaN) return void(value = std::numeric_limits<double>::quiet_NaN());
            if (text == kInfinity) return void(value = std::numeric_limits<double>::infinity());
            if (text == kMinusInfinity) return void(value = -std::numeric_limits<double>::infinity());
        }
    }
    for (auto& [key, member] : value.items()) FromJsonForm(member);
}

}  // namespace

std::string SaveCodec::Serialize(const SaveData& data, SaveFormat format) {
    Json object = Json::object();
    for (const auto& [key, value] : data) object[key] = format == SaveFormat::JSON ? ToJsonForm(value) : value;
    if (format == SaveFormat::JSON) return object.dump();
    std::vector<std::uint8_t> bytes = Json::to_cbor(object);
    return std::string(bytes.begin(), bytes.end());
}

std::optional<SaveData> SaveCodec::Deserialize(std::string_view bytes, SaveFormat format,
                                               std::string& error) {
    // Callers may pass a string that already holds text, as the backup read does; left in place,
    // it would hide the parser's own reason.
    error.clear();
    if (bytes.empty()) {
        error = "the save data is empty";
        return std::nullopt;
    }
    if (bytes.size() > kMaxBytes) {
        error = "the save data is larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    Json root;
    BoundedBuilder builder(root, error);
    bool ok = false;
    try {
        // The final `true` makes parsing strict: leftover bytes after the document are an error.
        if (format == SaveFormat::JSON)
            ok = Json::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::detail::input_format_t::json,
                                 true);
        else
            ok = Json::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::detail::input_format_t::cbor,
                                 true);
    } catch (const std::exception& exception) {
        error = exception.what();
        ok = false;
    }
    if (!ok || builder.is_errored()) {
        if (error.empty()) error = "malformed save data";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = std::string("expected an object of saved values, found ") + root.type_name();
        return std::nullopt;
    }
    // Starts at the members, as Serialize does, so a save whose only key is "$double" keeps that
    // key.
    if (format == SaveFormat::JSON)
        for (auto& [key, value] : root.items()) FromJsonForm(value);
    SaveData data;
    // `root` is discarded afterwards, so its values can be moved; its keys are already unique.
    for (auto it = root.begin(); it != root.end(); ++it) data.emplace(it.key(), std::move(it.value()));
    return data;
}

}  // namespace TolvarGames::Save
