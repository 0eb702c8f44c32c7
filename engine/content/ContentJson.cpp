#include "engine/content/ContentJson.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/content/ContentError.h"

namespace engine {

namespace {

// A first pass over the text that builds nothing: it follows the JSON location of the value being
// read and stops at the first value the file cannot have.
class JsonChecker {
public:
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(nlohmann::json::number_integer_t) { return Value(); }
    bool number_unsigned(nlohmann::json::number_unsigned_t) { return Value(); }
    bool number_float(nlohmann::json::number_float_t, const std::string&) { return Value(); }
    bool string(std::string&) { return Value(); }
    bool binary(nlohmann::json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool key(std::string& name) {
        open_.back().key = name;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& error) {
        if (error.id == 406) {  // number overflow
            location_ = Location();
            problem_ = "expected a number, found " + token + ", too large for any number type";
        } else {
            // The parser's own words, with its position, less the "[json.exception...]" prefix.
            std::string what = error.what();
            auto bracket = what.find("] ");
            problem_ = "not valid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
        }
        return false;
    }

    const std::string& ErrorLocation() const { return location_; }
    const std::string& Problem() const { return problem_; }

private:
    struct Container {
        bool array;
        size_t index = 0;  // of the element being read, in an array
        std::string key;   // of the member being read, in an object
    };

    bool Value() {
        if (!open_.empty() && open_.back().array) ++open_.back().index;
        return true;
    }
    bool Open(bool array) {
        if (open_.size() >= static_cast<size_t>(kMaxJsonDepth)) {
            location_ = Location();
            problem_ = "arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        open_.push_back(Container{array, 0, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return Value();
    }
    // The JSON pointer of the value being read.
    std::string Location() const {
        if (open_.empty()) return "/";
        std::string out;
        for (const auto& container : open_) {
            out += '/';
            if (container.array) {
                out += std::to_string(container.index);
                continue;
            }
            for (char c : container.key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
        }
        return out;
    }

    std::vector<Container> open_;
    std::string location_;
    std::string problem_;
};

// Builds the document as the checker follows it, so that the text is read once.
class CheckedDocumentBuilder {
public:
    explicit CheckedDocumentBuilder(nlohmann::json& document) : builder_(document, false) {}

    bool null() { return checker_.null() && builder_.null(); }
    bool boolean(bool value) { return checker_.boolean(value) && builder_.boolean(value); }
    bool number_integer(nlohmann::json::number_integer_t value) {
        return checker_.number_integer(value) && builder_.number_integer(value);
    }
    bool number_unsigned(nlohmann::json::number_unsigned_t value) {
        return checker_.number_unsigned(value) && builder_.number_unsigned(value);
    }
    bool number_float(nlohmann::json::number_float_t value, const std::string& text) {
        return checker_.number_float(value, text) && builder_.number_float(value, text);
    }
    bool string(std::string& value) { return checker_.string(value) && builder_.string(value); }
    bool binary(nlohmann::json::binary_t& value) { return checker_.binary(value) && builder_.binary(value); }
    bool start_object(std::size_t size) { return checker_.start_object(size) && builder_.start_object(size); }
    bool key(std::string& name) { return checker_.key(name) && builder_.key(name); }
    bool end_object() { return checker_.end_object() && builder_.end_object(); }
    bool start_array(std::size_t size) { return checker_.start_array(size) && builder_.start_array(size); }
    bool end_array() { return checker_.end_array() && builder_.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
        return checker_.parse_error(position, token, error);
    }

    const JsonChecker& Checker() const { return checker_; }

private:
    JsonChecker checker_;
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> builder_;
};

// Builds the document and refuses nesting deeper than kMaxJsonDepth, following nothing else: the
// read of a file that turns out good. Any failure is read again by the checked builder for its words.
class DocumentBuilder {
public:
    explicit DocumentBuilder(nlohmann::json& document) : builder_(document, false) {}

    bool null() { return builder_.null(); }
    bool boolean(bool value) { return builder_.boolean(value); }
    bool number_integer(nlohmann::json::number_integer_t value) { return builder_.number_integer(value); }
    bool number_unsigned(nlohmann::json::number_unsigned_t value) { return builder_.number_unsigned(value); }
    bool number_float(nlohmann::json::number_float_t value, const std::string& text) {
        return builder_.number_float(value, text);
    }
    bool string(std::string& value) { return builder_.string(value); }
    bool binary(nlohmann::json::binary_t& value) { return builder_.binary(value); }
    bool start_object(std::size_t size) { return ++depth_ <= kMaxJsonDepth && builder_.start_object(size); }
    bool key(std::string& name) { return builder_.key(name); }
    bool end_object() { return --depth_, builder_.end_object(); }
    bool start_array(std::size_t size) { return ++depth_ <= kMaxJsonDepth && builder_.start_array(size); }
    bool end_array() { return --depth_, builder_.end_array(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    int depth_ = 0;
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> builder_;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
// A character that a token of more than one character (a number, true, false, null) may hold.
bool InWord(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '+' ||
           c == '.';
}

// The text without the white space between tokens, which the parser reads a character at a time
// (content files are indented: about two fifths of their bytes). A space stays between two word
// characters, so that "1 2" does not become a valid "12". Nothing when the text has a comment: one
// ends at its line break.
std::optional<std::string> WithoutSpaces(std::string_view text) {
    std::string out(text.size(), '\0');  // never longer than the text
    size_t length = 0;
    bool spaced = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsSpace(c)) {
            spaced = true;
            continue;
        }
        if (c == '/') return std::nullopt;
        if (spaced && length && InWord(out[length - 1]) && InWord(c)) out[length++] = ' ';
        spaced = false;
        if (c != '"') {
            out[length++] = c;
            continue;
        }
        // A string, as it stands: up to the quote that is not escaped (or the end of a broken file).
        const size_t start = i++;
        while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
        const size_t end = std::min(i + 1, text.size());
        text.copy(out.data() + length, end - start, start);
        length += end - start;
    }
    out.resize(length);
    return out;
}

}  // namespace

nlohmann::json ParseContentJson(std::string_view text, const std::string& file) {
    // Most files are good: read them without following the location, from the text without its
    // spaces. A file that fails is read again as written, to say where and why.
    if (const std::optional<std::string> compact = WithoutSpaces(text)) {
        nlohmann::json document;
        DocumentBuilder builder(document);
        if (nlohmann::json::sax_parse(*compact, &builder, nlohmann::json::input_format_t::json, true, true))
            return document;
    }
    nlohmann::json document;
    CheckedDocumentBuilder builder(document);
    if (!nlohmann::json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, true))
        throw ContentError(file, builder.Checker().ErrorLocation(), builder.Checker().Problem());
    return document;
}

}  // namespace engine
