#pragma once
// Turns the save data into bytes in one of the two formats and back. Reading is defensive: the bytes
// come from a file anyone can edit, so nesting deeper than kMaxDepth, anything but an object at the
// top, and malformed input are errors with a one-line reason, never a crash.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "framework/save/SaveFormat.h"

namespace TolvarGames::Save {

// The save data: key to value, ordered by key so that the same data always gives the same bytes.
using SaveData = std::map<std::string, nlohmann::json, std::less<>>;

class SaveCodec {
public:
    static constexpr int kMaxDepth = 32;
    // Save files are small; anything larger is not read.
    static constexpr size_t kMaxBytes = 16u * 1024u * 1024u;

    static std::string Serialize(const SaveData& data, SaveFormat format);
    static std::optional<SaveData> Deserialize(std::string_view bytes, SaveFormat format, std::string& error);
};

}  // namespace TolvarGames::Save
