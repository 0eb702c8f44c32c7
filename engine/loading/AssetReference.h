#pragma once
// Names a content file to load through the AssetLoader ("templates/WinFx.json"). In content it is
// written as that path string.
#include <string>

#include "engine/content/Fields.h"

namespace engine {

struct AssetReference {
    std::string path;

    AssetReference() = default;
    AssetReference(std::string contentPath) : path(std::move(contentPath)) {}
    AssetReference(const char* contentPath) : path(contentPath) {}
    bool IsSet() const { return !path.empty(); }
    friend bool operator==(const AssetReference&, const AssetReference&) = default;
};

template <>
struct FieldReader<AssetReference> {
    static const char* Expected() { return "a content path"; }
    static ValueApplier<AssetReference> Compile(const nlohmann::json& value, LoadContext& context) {
        if (!value.is_string())
            context.Fail(std::string("expected a content path, found ") + JsonKindName(value));
        return detail::Constant(AssetReference(value.get<std::string>()));
    }
};

}  // namespace engine
