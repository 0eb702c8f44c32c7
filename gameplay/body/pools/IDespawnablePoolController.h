#pragma once
// A pool controller that can send every instance it handed out back to the pools at once.
namespace TolvarGames::GamePlay::Pools {

class IDespawnablePoolController {
public:
    virtual ~IDespawnablePoolController() = default;
    virtual void DespawnAll() = 0;
};

}  // namespace TolvarGames::GamePlay::Pools
