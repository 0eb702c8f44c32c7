/*
 * Builds the components of a template's root on the first request and answers later requests for
 * the same template address from the cache.
 */
#include "ui/windows/TemplateRootType.h"

namespace TolvarGames::Windows {

const std::vector<std::unique_ptr<engine::Component>>& TemplateRootType::Prototypes(const engine::Template& source) {
    auto [it, added] = prototypes_.try_emplace(&source);
    // A template without nodes still gets an empty entry, so type checks on it answer false.
    if (added && !source.GetBlueprint().Nodes().empty()) {
        for (const engine::Blueprint::ComponentSpec& spec : source.GetBlueprint().Nodes().front().components)
            if (spec.type && spec.type->createComponent) it->second.push_back(spec.type->createComponent());
    }
    return it->second;
}

}  // namespace TolvarGames::Windows
