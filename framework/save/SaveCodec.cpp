#include "framework/save/SaveCodec.h"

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
        if (++depth_ > SaveCodec::kMaxDepth) return TooDeep();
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
    bool binary(Json::binary_t& value) {
        error_ = "binary values are not part of the save data";
        (void)value;
        return false;
    }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& exception) {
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
}  // namespace

std::string SaveCodec::Serialize(const SaveData& data, SaveFormat format) {
    Json object = Json::object();
    for (const auto& [key, value] : data) object[key] = value;
    if (format == SaveFormat::JSON) return object.dump();
    std::vector<std::uint8_t> bytes = Json::to_cbor(object);
    return std::string(bytes.begin(), bytes.end());
}

std::optional<SaveData> SaveCodec::Deserialize(std::string_view bytes, SaveFormat format,
                                               std::string& error) {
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
    SaveData data;
    for (auto it = root.begin(); it != root.end(); ++it) data.emplace(it.key(), std::move(it.value()));
    return data;
}

}  // namespace TolvarGames::Save
