/*
 * Holds one process-wide table of type descriptions, found by full name or by std::type_index. Add
 * stores a description once and both maps point to that entry, so returned pointers stay valid as
 * the table grows. Finding an unknown type gives null, while the naming functions fall back to the
 * demangled C++ name.
 */
#include "engine/core/TypeRegistry.h"

#include <deque>
#include <stdexcept>

#include "engine/core/TypeName.h"

namespace engine {

namespace {
struct Registry {
    std::deque<TypeInfo> infos;  // stable addresses
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};
Registry& State() {
    // Built on first use, so types can be registered from static initialisers in other source
    // files.
    static Registry registry;
    return registry;
}
}  // namespace

const TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& state = State();
    auto byName = state.byName.find(info.fullName);
    auto byType = state.byType.find(info.type);
    if (byName != state.byName.end()) {
        // Registering the same name and type again returns the first entry and drops the new
        // description, even if its other fields differ.
        if (byName->second->type == info.type) return *byName->second;
        throw std::logic_error("type name '" + info.fullName + "' is already registered for another type");
    }
    if (byType != state.byType.end())
        throw std::logic_error("type '" + info.fullName + "' is already registered as '" +
                               byType->second->fullName + "'");
    if (info.shortName.empty()) {
        // "game.Door" gives "Door"; a name without a dot is used whole.
        auto dot = info.fullName.rfind('.');
        info.shortName = dot == std::string::npos ? info.fullName : info.fullName.substr(dot + 1);
    }
    const TypeInfo& stored = state.infos.emplace_back(std::move(info));
    state.byName.emplace(stored.fullName, &stored);
    state.byType.emplace(stored.type, &stored);
    return stored;
}

const TypeInfo* TypeRegistry::Find(std::string_view fullName) {
    auto& names = State().byName;
    auto it = names.find(std::string(fullName));
    return it == names.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& types = State().byType;
    auto it = types.find(type);
    return it == types.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) {
    if (const TypeInfo* info = Find(type)) return info->fullName;
    return DemangledName(type.name());
}

std::string TypeRegistry::ShortNameOf(std::type_index type) {
    if (const TypeInfo* info = Find(type)) return info->shortName;
    std::string name = NameOf(type);
    // For an unregistered type, "engine::Transform" is cut after the last colon to "Transform".
    auto colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

// Lists the types in order of registration.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& info : State().infos) out.push_back(&info);
    return out;
}

}  // namespace engine
