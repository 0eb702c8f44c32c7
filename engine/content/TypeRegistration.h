#pragma once
// RegisterType<T>("TolvarGames.Levels.LevelSystem"): gives T a stable full name, a factory when T
// can be made (a component or asset with a public default constructor) and, when T declares
// `static void DeclareFields(engine::FieldSet<T>&)`, its authored fields.
#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

template <class T>
const TypeInfo& RegisterType(std::string fullName) {
    TypeInfo info;
    info.fullName = std::move(fullName);
    info.type = typeid(T);
    if constexpr (std::is_base_of_v<Component, T>) {
        info.kind = TypeKind::Component;
        info.callbacks = Component::CallbackMaskOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        info.kind = TypeKind::Asset;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.createAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
    }
    if constexpr (detail::DeclaresFields<T>) {
        auto fields = std::make_shared<FieldSet<T>>(info.fullName);
        T::DeclareFields(*fields);
        info.fieldNames = fields->Names();
        info.compileFields = [fields](const nlohmann::json& json, LoadContext& context) -> FieldApplier {
            auto apply = fields->Compile(json, context);
            return [apply = std::move(apply)](Object& target, InstanceContext& instance) {
                apply(static_cast<T&>(target), instance);
            };
        };
    }
    return TypeRegistry::Add(std::move(info));
}

}  // namespace engine
