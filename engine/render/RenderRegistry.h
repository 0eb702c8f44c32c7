#pragma once
// What the renderer draws: every enabled camera, light, mesh renderer, skinned mesh renderer,
// instanced mesh renderer and particle effect signs in here while it is enabled, so a frame walks
// short lists instead of the scene graph.
// Lives as Engine::Service<RenderRegistry>(); the lists keep their order of enabling.
#include <algorithm>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/EnabledList.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class SkinnedMeshRenderer;
class InstancedMeshRenderer;
class RenderSettings;
class ParticleEffect;

class RenderRegistry final : public EngineService {
public:
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    EnabledList<MeshRenderer> meshRenderers;  // as many as a level's objects
    std::vector<SkinnedMeshRenderer*> skinnedRenderers;
    std::vector<InstancedMeshRenderer*> instancedRenderers;  // a few per stretch of scenery
    std::vector<RenderSettings*> settings;
    std::vector<ParticleEffect*> particleEffects;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
    template <class T>
    static void Add(EnabledList<T>& list, T* item) {
        list.Add(item);
    }
    template <class T>
    static void Remove(EnabledList<T>& list, T* item) {
        list.Remove(item);
    }
};

}  // namespace engine
