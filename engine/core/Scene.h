#pragma once
// A loaded scene: a name, the content file it came from, and the root objects it owns.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// Names a scene in notifications and requests; stays valid as a value after the scene is gone.
struct SceneHandle {
    uint64_t id = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool IsValid() const { return id != 0; }
    friend bool operator==(const SceneHandle& a, const SceneHandle& b) { return a.id == b.id; }
};

class Scene {
public:
    Scene(uint64_t id, std::string name, std::string path, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return handle_.name; }
    const std::string& Path() const { return handle_.path; }
    int BuildIndex() const { return handle_.buildIndex; }
    const SceneHandle& Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }

    size_t RootCount() const { return roots_.size(); }
    SceneObject* GetRoot(size_t index) const { return roots_[index].get(); }
    std::vector<SceneObject*> Roots() const;

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Engine;
    SceneHandle handle_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
