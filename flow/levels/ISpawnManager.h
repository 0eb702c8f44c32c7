#pragma once

namespace TolvarGames::Levels {

// Level content that other scene components spawn for a level and take away again.
template <class T>
class ISpawnManager {
public:
    virtual ~ISpawnManager() = default;
    virtual void Spawn(const T& data) = 0;
    virtual void Desapwn() = 0;
};

}  // namespace TolvarGames::Levels
