#pragma once
// Answers "is the root of this template a T?" without instantiating the template: the root's
// component classes are made once each, unattached, and kept for the type checks. A template not
// compiled yet is not compiled for the question: its root's component types are read from its file,
// so that a system's list of templates compiles only those it makes something from.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/Template.h"
#include "engine/content/TemplateReference.h"
#include "engine/core/Component.h"

namespace TolvarGames::Windows {

class TemplateRootType {
public:
    template <class T>
    bool Is(const engine::Template& source) {
        return AnyIs<T>(Prototypes(source));
    }
    template <class T>
    bool Is(const engine::TemplateReference& source) {
        return AnyIs<T>(Prototypes(source));
    }
    // The first of `templates` whose root is a T, compiled, or null: the template a system makes a T
    // from when it is not given one. Throws ContentError when that template has a fault.
    template <class T>
    std::shared_ptr<engine::Template> FirstOf(const std::vector<engine::TemplateReference>& templates) {
        for (const engine::TemplateReference& source : templates)
            if (source.IsSet() && Is<T>(source)) return source.Get();
        return nullptr;
    }

private:
    using PrototypeList = std::vector<std::unique_ptr<engine::Component>>;
    template <class T>
    static bool AnyIs(const PrototypeList& prototypes) {
        for (const std::unique_ptr<engine::Component>& component : prototypes)
            if (dynamic_cast<const T*>(component.get())) return true;
        return false;
    }
    const PrototypeList& Prototypes(const engine::Template& source);
    const PrototypeList& Prototypes(const engine::TemplateReference& source);

    std::unordered_map<const engine::Template*, PrototypeList> prototypes_;
    std::unordered_map<std::string, PrototypeList> filePrototypes_;  // of templates not compiled, by path
};

}  // namespace TolvarGames::Windows
