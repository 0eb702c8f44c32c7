#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "engine/content/Fields.h"

namespace TolvarGames::Save {

// How the save file and its backup are encoded: CBOR or JSON text.
enum class SaveFormat { Binary = 0, JSON = 1 };

}  // namespace TolvarGames::Save

template <>
struct engine::EnumNames<TolvarGames::Save::SaveFormat> {
    static constexpr std::array values{
        std::pair{TolvarGames::Save::SaveFormat::Binary, std::string_view("Binary")},
        std::pair{TolvarGames::Save::SaveFormat::JSON, std::string_view("JSON")},
    };
};
