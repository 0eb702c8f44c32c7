#pragma once
// A component of which there is one instance per T, found or created on first read of Instance().
// A second instance destroys itself at once. Once the instance is destroyed, or the application
// quits, Instance() returns null for the rest of the run.
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "util/StringExtentions.h"

namespace TolvarGames::Core {

template <class T>
class SingletonComponent : public engine::Component {
public:
    static bool IsInitialized() { return State().isInitialized; }
    static bool HasInstance() { return State().instance && !State().isShuttingDown; }

    static T* Instance() {
        auto& state = State();
        if (state.isShuttingDown) {
            engine::Log::Warning(engine::Format("Singleton Instance '{0}' already destroyed. Returning null.",
                                                engine::TypeRegistry::NameOf<T>()));
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(LockObject());
        if (!state.instance) {
            CreateInstance();
        } else if (!state.isInitialized) {
            state.isInitialized = true;
            state.instance->Initialize();
        }
        return state.instance.Get();
    }

    void OnCreate() override {
        auto& state = State();
        if (!state.instance) {
            state.instance = static_cast<T*>(this);
        } else if (state.instance.Get() != this) {
            engine::Log::Error(engine::Format("Another instance of '{0}' already exists! Destroying self...",
                                              engine::TypeRegistry::NameOf<T>()));
            engine::DestroyImmediate(this);
            return;
        }
        if (!state.isInitialized) {
            state.isInitialized = true;
            state.instance->Initialize();
        }
    }

    void OnDestroy() override {
        // A duplicate that destroyed itself on creation is not the instance and ends nothing.
        auto& state = State();
        if (state.instance.Get() != this) return;
        state.isShuttingDown = true;
        state.isInitialized = false;
        DeInitialize();
    }

    void OnApplicationQuit() override {
        State().isShuttingDown = true;
        State().isInitialized = false;
    }

    virtual void Initialize() {}
    virtual void DeInitialize() {}

private:
    struct Flags {
        bool isInitialized = false;
        bool isShuttingDown = false;
        engine::Ref<T> instance;
    };

    static Flags& State() {
        static Flags flags;
        static const bool registered = engine::ProcessState::OnReset([] { flags = Flags{}; });
        (void)registered;
        return flags;
    }
    // Recursive: an Initialize run under the lock may read Instance() again.
    static std::recursive_mutex& LockObject() {
        static std::recursive_mutex lock;
        return lock;
    }

    static void CreateInstance() {
        auto& state = State();
        T* found = engine::FindFirstObjectOfType<T>();
        if (!found) {
            auto* object = engine::SceneObject::Create(
                Utilities::StringExtentions::GetLastType(engine::TypeRegistry::NameOf<T>()));
            found = object->template AddComponent<T>();  // its OnCreate makes it the instance
            engine::Engine::Current().DontDestroyOnLoad(object);
        }
        state.instance = found;
        if (!state.isInitialized) {
            state.isInitialized = true;
            found->Initialize();
        }
    }
};

}  // namespace TolvarGames::Core
