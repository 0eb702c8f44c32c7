#pragma once
// The float properties of components that animation clips may drive, by component type and
// property name ("Engine.CanvasGroup" + "alpha"). Engine parts register their properties once,
// next to the registration of their types; a clip names the component's registered full name.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

class AnimatableProperties {
public:
    using Setter = std::function<void(Component& component, float value)>;

    // Registering the same property again replaces its setter.
    static void Register(std::type_index component, std::string property, Setter setter);
    template <class T>
    static void Register(std::string property, std::function<void(T&, float)> setter) {
        Register(typeid(T), std::move(property),
                 [setter = std::move(setter)](Component& component, float value) {
                     setter(static_cast<T&>(component), value);
                 });
    }
    // Null when the property is not animatable.
    static const Setter* Find(std::type_index component, std::string_view property);
};

}  // namespace engine
