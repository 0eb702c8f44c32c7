#pragma once
#include <string>
#include <typeinfo>

namespace engine {
// The C++ name of a type, demangled ("engine::Transform"). Registered types have a stable full
// name of their own (TypeRegistry); this is the fall-back for everything else.
std::string DemangledName(const char* mangledName);
inline std::string DemangledName(const std::type_info& type) {
    return DemangledName(type.name());
}
}  // namespace engine
