#pragma once
// Every component, system, state and data-asset class registers a stable full name
// ("TolvarGames.Levels.LevelSystem") and a factory. The name appears in logs, names the scene object
// made for a system, is stored in saved histories and is the `type` of a component in content files.
// Register types with RegisterType<T>() from engine/content/TypeRegistration.h, which also records the
// authored fields the type declares.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/PlainFunction.h"

namespace engine {

class Object;
class Component;
class Asset;
class LoadContext;
class InstanceContext;

// Writes authored values into a freshly made object.
using FieldApplier = PlainFunction<void(Object& target, InstanceContext& context)>;

enum class TypeKind { Component, Asset, Other };

struct TypeInfo {
    std::string fullName;
    std::string shortName;  // the text after the last '.'
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Other;
    uint32_t callbacks = 0;  // Component::CallbackMaskOf<T>()
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    std::shared_ptr<Asset> (*createAsset)() = nullptr;
    // Reads the authored fields of an object of this type from a JSON object; empty when the type
    // declares no fields.
    PlainFunction<FieldApplier(const nlohmann::json& fields, LoadContext& context)> compileFields;
    // The names of the declared fields, for error messages.
    std::vector<std::string> fieldNames;
};

class TypeRegistry {
public:
    // Adds `info`. Registering the same C++ type under the same name again is harmless; a name taken
    // by another type, or a type registered under two names, throws std::logic_error.
    static const TypeInfo& Add(TypeInfo info);

    static const TypeInfo* Find(std::string_view fullName);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // The registered full name, or the demangled C++ name for a type nobody registered.
    static std::string NameOf(std::type_index type);
    template <class T>
    static std::string NameOf() {
        return NameOf(std::type_index(typeid(T)));
    }
    static std::string ShortNameOf(std::type_index type);

    static std::vector<const TypeInfo*> All();
};

}  // namespace engine
