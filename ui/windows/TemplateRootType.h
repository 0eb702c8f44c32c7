#pragma once
// Answers "is the root of this template a T?" without instantiating the template: the root's
// component classes are made once each, unattached, and kept for the type checks.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"

namespace TolvarGames::Windows {

class TemplateRootType {
public:
    template <class T>
    bool Is(const engine::Template& source) {
        for (const std::unique_ptr<engine::Component>& component : Prototypes(source))
            if (dynamic_cast<const T*>(component.get())) return true;
        return false;
    }
    // The first of `templates` whose root is a T, or null: the template a system makes a T from
    // when it is not given one.
    template <class T>
    std::shared_ptr<engine::Template> FirstOf(const std::vector<std::shared_ptr<engine::Template>>& templates) {
        for (const std::shared_ptr<engine::Template>& source : templates)
            if (source && Is<T>(*source)) return source;
        return nullptr;
    }

private:
    const std::vector<std::unique_ptr<engine::Component>>& Prototypes(const engine::Template& source);

    std::unordered_map<const engine::Template*, std::vector<std::unique_ptr<engine::Component>>> prototypes_;
};

}  // namespace TolvarGames::Windows
