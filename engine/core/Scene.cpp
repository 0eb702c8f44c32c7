/*
 * Fixes a scene's identity at construction and lists the roots it owns.
 */
#include "engine/core/Scene.h"

namespace engine {

Scene::Scene(uint64_t id, std::string name, std::string path, int buildIndex)
    : handle_{id, std::move(name), std::move(path), buildIndex} {}

Scene::~Scene() = default;

// The copy stays iterable while roots_ changes, but its pointers don't keep the objects alive.
std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& root : roots_) out.push_back(root.get());
    return out;
}

}  // namespace engine
