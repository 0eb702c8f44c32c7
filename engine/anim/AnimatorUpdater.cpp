/*
 * Keeps two lists of animators and advances each from its own frame hook, one by the frame's delta
 * time and the other by the physics step. Removal only blanks an entry and the next pass to end
 * drops the blanks, so indices stay valid while a pass runs. The lists hold plain pointers: an
 * animator has to be removed before it is destroyed.
 */
#include "engine/anim/AnimatorUpdater.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AnimatorUpdater::AnimatorUpdater(Engine& engine) : engine_(engine) {
    frameHook_ =
        engine.AddFrameHook(FramePhase::Animators, [this] { Run(frame_, engine_.GetTime().DeltaTime()); });
    physicsHook_ = engine.AddFrameHook(FramePhase::PhysicsAnimation,
                                       [this] { Run(physics_, engine_.GetTime().PhysicsStepSeconds()); });
}

AnimatorUpdater::~AnimatorUpdater() {
    // Both hooks capture this, so they must go before the object does.
    engine_.RemoveFrameHook(frameHook_);
    engine_.RemoveFrameHook(physicsHook_);
}

// Duplicates are not checked: an animator added twice is advanced twice a pass.
void AnimatorUpdater::Add(Animator& animator, bool physics) {
    (physics ? physics_ : frame_).push_back(&animator);
}

void AnimatorUpdater::Remove(Animator& animator) {
    // Leave a hole: a pass may be running; holes are compacted after it.
    for (auto* list : {&frame_, &physics_})
        std::replace(list->begin(), list->end(), &animator, static_cast<Animator*>(nullptr));
}

size_t AnimatorUpdater::Count() const {
    return std::count_if(frame_.begin(), frame_.end(), [](Animator* a) { return a != nullptr; }) +
           std::count_if(physics_.begin(), physics_.end(), [](Animator* a) { return a != nullptr; });
}

void AnimatorUpdater::Run(std::vector<Animator*>& list, float seconds) {
    size_t count = list.size();  // animators enabled during the pass start with the next one
    for (size_t i = 0; i < count; ++i) {
        // Read by index each time, since an Add during Advance may reallocate the vector.
        Animator* animator = list[i];
        if (!animator) continue;
        try {
            animator->Advance(seconds);
        } catch (const std::exception& error) {
            // One animator's failure is logged and the rest still run.
            Log::Error(std::string(error.what()) + " [Engine.Animator on '" + animator->Name() + "']");
        }
    }
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

}  // namespace engine
