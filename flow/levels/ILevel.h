#pragma once
#include <string>

namespace engine {
struct TypeInfo;
}

namespace TolvarGames::Levels {

// What a level offers the level system.
class ILevel {
public:
    virtual ~ILevel() = default;
    // The registered level controller class that loads it; null when the name is not registered.
    virtual const engine::TypeInfo* LevelControllerType() const = 0;
    virtual const std::string& ID() const = 0;
    virtual void SetID(std::string id) = 0;
};

}  // namespace TolvarGames::Levels
