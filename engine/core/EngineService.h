#pragma once
namespace engine {
// A piece of the engine that lives as long as the engine (physics world, tween engine, pools...),
// made on first use by Engine::Service<T>() and destroyed, newest first, before the scenes.
class EngineService {
public:
    virtual ~EngineService() = default;
};
}  // namespace engine
