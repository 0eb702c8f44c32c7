#pragma once

namespace TolvarGames::Core {

// What the registry brings up and tears down.
class ISystem {
public:
    virtual ~ISystem() = default;
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
};

}  // namespace TolvarGames::Core
