#include "ui/windows/TemplateRootType.h"

#include <optional>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace TolvarGames::Windows {

namespace {

void AddPrototype(const engine::TypeInfo* type, std::vector<std::unique_ptr<engine::Component>>& out) {
    if (type && type->createComponent) out.push_back(type->createComponent());
}

// The component type names on the root of a template file, {"template": {"components": [{"type":
// ...}]}}; none when the root is of another shape (it names a template of its own, say), which only
// the compiler reads right.
std::optional<std::vector<std::string>> RootComponentTypes(const nlohmann::json& document) {
    auto root = document.find("template");
    if (!document.is_object() || root == document.end() || !root->is_object() || root->contains("template"))
        return std::nullopt;
    std::vector<std::string> types;
    auto components = root->find("components");
    if (components == root->end()) return types;
    if (!components->is_array()) return std::nullopt;
    for (const nlohmann::json& component : *components) {
        auto type = component.is_object() ? component.find("type") : component.end();
        if (!component.is_object() || type == component.end() || !type->is_string()) return std::nullopt;
        types.push_back(type->get<std::string>());
    }
    return types;
}

}  // namespace

const TemplateRootType::PrototypeList& TemplateRootType::Prototypes(const engine::Template& source) {
    auto [it, added] = prototypes_.try_emplace(&source);
    if (added && !source.GetBlueprint().Nodes().empty()) {
        for (const engine::Blueprint::ComponentSpec& spec : source.GetBlueprint().Nodes().front().components)
            AddPrototype(spec.type, it->second);
    }
    return it->second;
}

const TemplateRootType::PrototypeList& TemplateRootType::Prototypes(const engine::TemplateReference& source) {
    if (source.IsLoaded() || source.Path().empty()) return Prototypes(*source.Get());
    if (auto found = filePrototypes_.find(source.Path()); found != filePrototypes_.end()) return found->second;
    // Reading the file is a fraction of compiling it; a file that cannot be read, or whose root is
    // not plainly written, is compiled, which reports its fault or answers from the blueprint.
    engine::ContentDatabase& content = engine::Engine::Current().Content();
    if (content.IsCached(source.Path())) return Prototypes(*source.Get());
    const auto types = RootComponentTypes(content.ReadJson(source.Path()));
    if (!types) return Prototypes(*source.Get());
    PrototypeList& prototypes = filePrototypes_[source.Path()];
    for (const std::string& type : *types) AddPrototype(engine::TypeRegistry::Find(type), prototypes);
    return prototypes;
}

}  // namespace TolvarGames::Windows
