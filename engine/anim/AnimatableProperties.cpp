/*
 * Holds one process-wide table of setters, filled by Register and searched by Find.
 */
#include "engine/anim/AnimatableProperties.h"

#include <map>
#include <utility>

namespace engine {

namespace {
std::map<std::pair<std::type_index, std::string>, AnimatableProperties::Setter, std::less<>>& Table() {
    // Built on first use, so registration also works during static initialization.
    static std::map<std::pair<std::type_index, std::string>, AnimatableProperties::Setter, std::less<>> table;
    return table;
}
}  // namespace

void AnimatableProperties::Register(std::type_index component, std::string property, Setter setter) {
    Table()[{component, std::move(property)}] = std::move(setter);
}

// Matches the exact component type, not its bases. Map entries don't move, so the returned pointer
// survives later registrations.
const AnimatableProperties::Setter* AnimatableProperties::Find(std::type_index component,
                                                               std::string_view property) {
    auto it = Table().find(std::pair{component, std::string(property)});
    return it == Table().end() ? nullptr : &it->second;
}

}  // namespace engine
