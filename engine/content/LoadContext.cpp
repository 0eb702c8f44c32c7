/*
 * Keeps the trail of keys and indexes that leads to the JSON value being read, so that an error
 * can name its exact place. At() pushes one token and the Scope it returns pops that token when it
 * dies, so path_ mirrors the nesting of live scopes. Fail() turns the trail into a pointer at the
 * moment it throws.
 */
#include "engine/content/LoadContext.h"

namespace engine {

void AppendPointerToken(std::string& pointer, std::string_view token) {
    pointer += '/';
    for (char c : token) {
        // Escaping goes character by character, so the '~' of an inserted "~1" is not escaped
        // again: "a/b~c" is appended as "/a~1b~0c".
        if (c == '~')
            pointer += "~0";
        else if (c == '/')
            pointer += "~1";
        else
            pointer += c;
    }
}

std::string LoadContext::Location() const {
    if (path_.empty()) return "/";
    std::string out;
    for (const auto& part : path_) AppendPointerToken(out, part);
    return out;
}

void LoadContext::Fail(const std::string& problem) const {
    throw ContentError(file_, Location(), problem);
}

void LoadContext::FailAt(std::string_view key, const std::string& problem) {
    // The scope has to be alive while Fail() builds the location; the throw then unwinds it and
    // takes the key off again.
    auto scope = At(key);
    Fail(problem);
}

LoadContext::Scope LoadContext::At(std::string_view key) {
    path_.emplace_back(key);
    return Scope(*this);
}

LoadContext::Scope LoadContext::At(size_t index) {
    path_.push_back(std::to_string(index));
    return Scope(*this);
}

const char* JsonKindName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer";
        case nlohmann::json::value_t::number_float:
            return "a number";
        case nlohmann::json::value_t::binary:
            return "binary data";
        case nlohmann::json::value_t::discarded:
            return "nothing";
    }
    return "something else";
}

}  // namespace engine
