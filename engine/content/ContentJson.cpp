#include "engine/content/ContentJson.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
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

// Reads the JSON that content files are made of straight into the document: strings of printable
// ASCII without escapes, integers of at most 18 digits, plain decimal numbers, nesting within
// kMaxJsonDepth, no comments. Read gives false for anything else (and for any error), and the
// file is read again by nlohmann's parser, which reads everything else and words the errors.
// What it reads is what that parser reads: non-negative integers unsigned, negative ones signed,
// the others doubles correctly rounded, a repeated key's last value.
class PlainJsonReader {
public:
    explicit PlainJsonReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool Read(nlohmann::json& document) {
        SkipSpaces();
        if (!Value(document, 0)) return false;
        SkipSpaces();
        return at_ == end_;
    }

private:
    void SkipSpaces() {
        while (at_ != end_ && IsSpace(*at_)) ++at_;
    }
    bool Take(char c) {
        SkipSpaces();
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    bool Word(std::string_view word) {
        if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    bool Value(nlohmann::json& out, int depth) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string_view text;
                if (!String(text)) return false;
                out = std::string(text);
                return true;
            }
            case 't': return Word("true") && (out = true, true);
            case 'f': return Word("false") && (out = false, true);
            case 'n': return Word("null") && (out = nullptr, true);
            default: return Number(out);
        }
    }

    bool Object(nlohmann::json& out, int depth) {
        if (depth > kMaxJsonDepth) return false;
        ++at_;
        out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        if (Take('}')) return true;
        do {
            SkipSpaces();
            std::string_view key;
            if (!String(key) || !Take(':')) return false;
            SkipSpaces();
            if (!Value(members[std::string(key)], depth)) return false;
        } while (Take(','));
        return Take('}');
    }

    bool Array(nlohmann::json& out, int depth) {
        if (depth > kMaxJsonDepth) return false;
        ++at_;
        out = nlohmann::json::array();
        auto& elements = out.get_ref<nlohmann::json::array_t&>();
        if (Take(']')) return true;
        do {
            SkipSpaces();
            if (!Value(elements.emplace_back(), depth)) return false;
        } while (Take(','));
        return Take(']');
    }

    // The characters between the quotes.
    bool String(std::string_view& text) {
        if (at_ == end_ || *at_ != '"') return false;
        const char* start = ++at_;
        for (; at_ != end_ && *at_ != '"'; ++at_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c < 0x20 || c > 0x7E || c == '\\') return false;
        }
        if (at_ == end_) return false;
        text = std::string_view(start, static_cast<size_t>(at_ - start));
        ++at_;
        return true;
    }

    bool Number(nlohmann::json& out) {
        auto digit = [this] { return at_ != end_ && *at_ >= '0' && *at_ <= '9'; };
        const char* start = at_;
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative) ++at_;
        if (!digit()) return false;
        if (*at_ == '0') {
            ++at_;
        } else {
            while (digit()) ++at_;
        }
        bool integer = true;
        if (at_ != end_ && *at_ == '.') {
            integer = false;
            ++at_;
            if (!digit()) return false;
            while (digit()) ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integer = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (!digit()) return false;
            while (digit()) ++at_;
        }
        if (integer) {
            const char* digits = start + (negative ? 1 : 0);
            if (at_ - digits > 18) return false;  // one that might not fit is left to the parser
            uint64_t value = 0;
            for (const char* c = digits; c != at_; ++c) value = value * 10 + static_cast<uint64_t>(*c - '0');
            if (negative)
                out = -static_cast<int64_t>(value);
            else
                out = value;
            return true;
        }
#if defined(__cpp_lib_to_chars)
        double value = 0;
        const auto [end, error] = std::from_chars(start, at_, value);
        if (error != std::errc() || end != at_) return false;  // too large or too small for a double
        out = value;
        return true;
#else
        // A standard library without from_chars for doubles (the browser's) leaves files with
        // decimals to the parser.
        return false;
#endif
    }

    const char* at_;
    const char* end_;
};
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
    // Most files are plain JSON, read at once. Others are read without following the location, from
    // the text without its spaces; a file that fails that is read again as written, to say where and
    // why.
    {
        nlohmann::json document;
        if (PlainJsonReader(text).Read(document)) return document;
    }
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
