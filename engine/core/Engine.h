#pragma once
// The engine: scenes, the frame loop, time, routines, content and the application's facts.
//
// One frame (RunFrame), in this order:
//   1. the host's queued pointer input becomes this frame's input, then the FrameStart hooks run
//      (engine services finishing work from other threads);
//   2. OnFirstFrame of components enabled since the last frame;
//   3. zero or more physics steps (fixed step length, capped per frame); each step runs
//      OnFirstFrame of components that joined since, the BeforePhysicsStep hooks (spline followers
//      advance), OnPhysicsStep, the PhysicsAnimation hooks (animators that run in the physics
//      step), the PhysicsSimulation hooks (simulation, transforms written back, trigger callbacks),
//      then routines waiting for a physics step;
//   4. the PointerDispatch hooks (the UI event system);
//   5. OnFirstFrame of late joiners, OnUpdate, then routines waiting for the next frame, scaled
//      timed waits, real-time waits and conditions;
//   6. the Tweens hooks, the Animators hooks, then OnLateUpdate;
//   7. the Render hooks;
//   8. routines waiting for the end of the frame, deferred and delayed destruction, then the
//      background scene operations.
//
// Activation: when an object becomes active in the hierarchy, its subtree's flags are set first,
// then, object by object in hierarchy order, each component gets OnCreate (the first time) and
// OnEnable (when enabled). Deactivation clears the flags first, then calls OnDisable in the same
// order. Destroying an object calls OnDisable on its enabled components and then OnDestroy on every
// created component, both in hierarchy order (parent before children), and only then frees it.
// An exception escaping any callback is logged as an error and ends only that call.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/DispatchList.h"
#include "engine/core/EngineService.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

class ContentDatabase;
class Transform;
class Template;
class Preferences;

enum class FramePhase {
    FrameStart,
    BeforePhysicsStep,
    PhysicsAnimation,
    PhysicsSimulation,
    PointerDispatch,
    Tweens,
    Animators,
    Render,
    Count
};

struct EngineConfig {
    std::filesystem::path contentRoot = PUFFRUN_CONTENT_DIR;
    std::filesystem::path dataDirectory;  // empty: resolved from the product name
    bool isEditor = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running now; there is one at a time.
    static Engine& Current();
    static bool HasCurrent();

    // Reads content/project.json: physics step, step cap, build list, quality names.
    // Throws ContentError on a malformed file; a missing file keeps the defaults.
    void LoadProjectSettings();

    // Runs one frame of `seconds` game time (before the time scale) and `realSeconds` real time.
    void RunFrame(double seconds, double realSeconds);
    void RunFrame(double seconds) { RunFrame(seconds, seconds); }

    // Sends OnApplicationPause to every enabled component that listens and flushes preferences
    // when pausing.
    void SendApplicationPause(bool paused);
    // OnApplicationQuit to every listener, then every scene is destroyed. Idempotent.
    void Shutdown();

    Time& GetTime() { return time_; }
    Application& GetApplication() { return application_; }
    Input& GetInput() { return input_; }
    SceneManager& Scenes() { return *scenes_; }
    ContentDatabase& Content() { return *content_; }
    Preferences& GetPreferences();
    RoutineRunner& Routines() { return routines_; }

    // Frame hooks for engine services; they run in registration order within their phase.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);
    // Engine services hear of pause and quit here (components override the callbacks instead).
    // Pause listeners run after the components' OnApplicationPause; quit listeners after their
    // OnApplicationQuit and before the scenes are destroyed.
    int AddPauseListener(std::function<void(bool paused)> listener);
    int AddQuitListener(std::function<void()> listener);
    void RemoveListener(int id);

    // A service of type T, made on first use (T(Engine&) or T()).
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

    // ---- destruction ----
    // Deferred to the end of this frame, or to the first end of frame `delaySeconds` of scaled
    // time from now. Works for scene objects and components; a transform cannot be destroyed alone.
    void Destroy(Object* object, double delaySeconds = 0);
    void DestroyImmediate(Object* object);

    // ---- look-ups across the loaded scenes (and the survivors' scene), in hierarchy order ----
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // A root object by name, or a path below it ("Systems/LevelSystem"); active objects only.
    SceneObject* Find(std::string_view path) const;
    void DontDestroyOnLoad(SceneObject* object);

    // ---- templates ----
    SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr,
                             bool worldPositionStays = false);
    SceneObject* Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);

    // Counts of what the core manages, for reports and benchmarks.
    size_t UpdateListSize() const { return lists_[0].Size(); }

private:
    friend class SceneObject;
    friend class Component;
    friend class Blueprint;

    // Component lifecycle, driven by SceneObject.
    void RunActivation(SceneObject& root);
    void RunDeactivation(SceneObject& root);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void CreateComponent(Component& component);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);

    SceneObject* InstantiateWith(const Template& source, SceneObject* parent,
                                 const std::function<void(Transform&)>& place);
    void RunPendingStarts();
    // The per-frame lists a started, enabled component belongs to.
    void JoinFrameLists(Component& component);
    void Dispatch(DispatchListId list, void (Component::*callback)(), const char* name);
    void RunHooks(FramePhase phase);
    void ProcessDestroyQueue();
    template <class F>
    void Guarded(Component& component, const char* callback, F&& call);

    EngineConfig config_;
    Time time_;
    Application application_;
    Input input_;
    RoutineRunner routines_;
    std::unique_ptr<ContentDatabase> content_;
    // The scene manager's narrow view of this engine; it outlives the scene manager.
    class SceneAccess;
    std::unique_ptr<SceneAccess> sceneAccess_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Preferences> preferences_;
    DispatchList lists_[static_cast<int>(DispatchListId::Count)];
    DispatchList pendingStarts_;
    // Hooks sit behind pointers so that a hook may add hooks (a service made on first use) or
    // remove them while its phase runs; removed ones are dropped once no phase is running.
    struct Hook {
        int id;
        std::function<void()> run;
        bool removed = false;
    };
    std::vector<std::unique_ptr<Hook>> hooks_[static_cast<int>(FramePhase::Count)];
    int runningHookPhases_ = 0;
    bool hooksRemoved_ = false;
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
    std::vector<std::pair<int, std::function<void()>>> quitListeners_;
    int nextHookId_ = 1;
    struct Doomed {
        Ref<Object> target;
        double time;
    };
    std::vector<Doomed> destroyQueue_;
    // Destroyed objects wait here until the end of the frame, so that a callback that destroyed its
    // own object may still return through it; references to them already read empty.
    std::vector<std::unique_ptr<SceneObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    void ReleaseDead();
    std::vector<Doomed> destroyScratch_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> serviceOrder_;
    bool shutDown_ = false;
};

// Shorthands on the running engine, as game code writes them.
inline void Destroy(Object* object, double delaySeconds = 0) {
    Engine::Current().Destroy(object, delaySeconds);
}
inline void DestroyImmediate(Object* object) {
    Engine::Current().DestroyImmediate(object);
}
template <class T>
T* FindFirstObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindFirstObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

// ---- templates ----

template <class T>
T& Engine::Service() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    std::unique_ptr<T> service;
    if constexpr (std::is_constructible_v<T, Engine&>)
        service = std::make_unique<T>(*this);
    else
        service = std::make_unique<T>();
    T& ref = *service;
    serviceOrder_.push_back(service.get());
    services_.emplace(typeid(T), std::move(service));
    return ref;
}

template <class T>
T* Engine::FindService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T* Engine::FindFirstObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    scenes_->ForEachScene([&](const Scene& scene) {
        for (size_t i = 0; !found && i < scene.RootCount(); ++i)
            found = scene.GetRoot(i)->GetComponentInChildren<T>(includeInactive);
    });
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    scenes_->ForEachScene([&](const Scene& scene) {
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            auto part = scene.GetRoot(i)->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
    });
    return out;
}

}  // namespace engine
