#pragma once
// The system registry: one instance per system type, found in the loaded scenes or created on demand.
// The map is class-level and works without a Tolvar component; the component only matters for
// teardown: systems unregister, de-initialise and save on destruction only while it is alive (and
// the application is not quitting).
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/SingletonComponent.h"
#include "util/StringExtentions.h"

namespace TolvarGames::Core {

class Tolvar final : public SingletonComponent<Tolvar> {
public:
    // Registers `service` for T. A type that is already registered throws std::logic_error and the
    // registry stays as it was.
    // An entry whose system has been destroyed (without a live Tolvar nothing unregisters it) counts
    // as absent and is replaced.
    template <class T>
    static void AddSystem(T* service) {
        auto [it, added] = Systems().try_emplace(std::type_index(typeid(T)), service);
        if (added) return;
        if (it->second) throw std::logic_error("A system of type '" + engine::TypeRegistry::NameOf<T>() +
                                               "' is already registered.");
        it->second = service;
    }

    // The registered T; when there is none (or it has been destroyed), the first T in the loaded
    // scenes, else a new scene object named after T holding a new T, brought up (Init) before this
    // returns. Null only while the application quits (nothing new is brought up then) or when the T
    // found cannot register (a duplicate whose bring-up failed).
    template <class T>
    static T* GetSystem() {
        if (T* registered = FindSystem<T>()) return registered;
        Systems().erase(std::type_index(typeid(T)));
        if (ApplicationIsQuitting()) return nullptr;
        T* found = engine::FindFirstObjectOfType<T>();
        if (!found) {
            auto* object = engine::SceneObject::Create(
                Utilities::StringExtentions::GetLastType(engine::TypeRegistry::NameOf<T>()));
            found = object->template AddComponent<T>();  // runs its OnCreate, and with it Init
        }
        found->Init();
        return FindSystem<T>();
    }

    // The registered T, or null; never creates anything.
    template <class T>
    static T* FindSystem() {
        auto& systems = Systems();
        auto it = systems.find(std::type_index(typeid(T)));
        if (it == systems.end()) return nullptr;
        return static_cast<T*>(it->second.Get());
    }

    // Removes the entry of T, whichever instance it holds.
    template <class T>
    static void RemoveService(T* service) {
        (void)service;
        Systems().erase(std::type_index(typeid(T)));
    }

    static size_t SystemCount() { return Systems().size(); }

private:
    static bool ApplicationIsQuitting();
    static std::unordered_map<std::type_index, engine::Ref<engine::Component>>& Systems();
};

}  // namespace TolvarGames::Core
