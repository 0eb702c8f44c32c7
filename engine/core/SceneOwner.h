#pragma once
// What the scene manager needs of the engine that owns it, and no more: the content scenes are read
// from, the frame count background loads are paced by, and bringing a scene's roots to life and
// ending them. The scene manager sees the engine through this, so that it does not depend on the
// engine's whole header (which holds the scene manager itself).
#include <cstdint>

namespace engine {

class ContentDatabase;
class SceneObject;

class SceneOwner {
public:
    virtual ContentDatabase& SceneContent() = 0;
    virtual uint64_t FrameCount() const = 0;
    // Runs the lifecycle of a root made active and of its subtree.
    virtual void ActivateRoot(SceneObject& root) = 0;
    // Ends an object and its subtree at once, callbacks first.
    virtual void DestroyNow(SceneObject& object) = 0;

protected:
    ~SceneOwner() = default;
};

}  // namespace engine
