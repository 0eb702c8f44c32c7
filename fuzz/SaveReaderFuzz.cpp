// The save reader on any bytes: the file in both forms and the Base64 backup. Reading never fails
// other than with a reason, what it reads writes back and reads again to the same data, and any
// bytes survive the backup's encoding.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/save/Base64.h"
#include "framework/save/SaveCodec.h"

using TolvarGames::Save::Base64;
using TolvarGames::Save::SaveCodec;
using TolvarGames::Save::SaveData;
using TolvarGames::Save::SaveFormat;

namespace {

// CBOR of the whole data: compares NaNs and the bits of every number, unlike operator==.
std::vector<std::uint8_t> Bytes(const SaveData& data) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : data) object[key] = value;
    return nlohmann::json::to_cbor(object);
}

void ReadAndRoundTrip(std::string_view bytes, SaveFormat format) {
    std::string error;
    auto data = SaveCodec::Deserialize(bytes, format, error);
    if (!data) {
        if (error.empty()) std::abort();  // a refusal always gives its reason
        return;
    }
    auto again = SaveCodec::Deserialize(SaveCodec::Serialize(*data, format), format, error);
    if (!again || Bytes(*again) != Bytes(*data)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadAndRoundTrip(bytes, SaveFormat::Binary);
    ReadAndRoundTrip(bytes, SaveFormat::JSON);
    if (auto decoded = Base64::Decode(bytes)) {
        ReadAndRoundTrip(*decoded, SaveFormat::Binary);
        ReadAndRoundTrip(*decoded, SaveFormat::JSON);
    }
    if (Base64::Decode(Base64::Encode(bytes)) != std::optional<std::string>(bytes)) std::abort();
    return 0;
}
