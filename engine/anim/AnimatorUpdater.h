#pragma once
// The engine service that updates the enabled animators: frame animators in the Animators phase
// with the scaled frame time, physics animators in the PhysicsAnimation phase with the step length.
// Animators may be enabled, disabled or destroyed during the pass.
#include <cstddef>
#include <vector>

#include "engine/core/EngineService.h"

namespace engine {

class Animator;
class Engine;

class AnimatorUpdater : public EngineService {
public:
    explicit AnimatorUpdater(Engine& engine);
    ~AnimatorUpdater() override;

    void Add(Animator& animator, bool physics);
    void Remove(Animator& animator);
    size_t Count() const;

private:
    void Run(std::vector<Animator*>& list, float seconds);

    Engine& engine_;
    int frameHook_ = 0;
    int physicsHook_ = 0;
    std::vector<Animator*> frame_;
    std::vector<Animator*> physics_;
};

}  // namespace engine
