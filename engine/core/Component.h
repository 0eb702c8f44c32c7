#pragma once
// A behaviour attached to a scene object. The engine calls the On... callbacks; see Engine.h for
// when each one runs. Override callbacks as public members: the engine then visits a component for a
// per-frame callback only when its type overrides it (an override it cannot see is always visited).
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct TypeInfo;

// The callbacks a component type may override, as bits.
enum CallbackBits : uint32_t {
    kCallbackFirstFrame = 1u << 0,
    kCallbackUpdate = 1u << 1,
    kCallbackLateUpdate = 1u << 2,
    kCallbackPhysicsStep = 1u << 3,
    kCallbackApplicationPause = 1u << 4,
    kCallbackApplicationQuit = 1u << 5,
    kCallbackAll = (1u << 6) - 1,
    // OnTriggerEnter, OnTriggerStay or OnTriggerExit: no frame list, but content checks want to
    // know which components need a trigger volume.
    kCallbackTrigger = 1u << 6,
};

// The lists a started, enabled component may sit in; one slot index per list.
enum class DispatchListId : uint8_t {
    Update,
    LateUpdate,
    PhysicsStep,
    ApplicationPause,
    ApplicationQuit,
    Count
};

class Component : public Object {
public:
    ~Component() override;

    SceneObject* GetSceneObject() const { return owner_; }
    Transform* GetTransform() const;
    // The name of the scene object the component sits on.
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return enabledState_; }

    // The registered type (null for a type nobody registered) and the name logs quote.
    const TypeInfo* Type() const { return type_; }
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Routines that live as long as the component's object is active: starting on an inactive
    // object logs an error and returns an empty handle; deactivating the object or destroying the
    // component stops them all. Disabling the component alone does not.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Callbacks. OnCreate runs once, the first time the object is active in the hierarchy (on adding
    // or instantiation for an active object), before OnEnable. OnFirstFrame runs before the first
    // physics step or frame update the component takes part in.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDestroy() {}
    // The object was moved under another parent (and stays active or inactive as before).
    virtual void OnParentChanged() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    // Which callbacks T overrides, worked out at compile time.
    template <class T>
    static constexpr uint32_t CallbackMaskOf();

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Engine;

    SceneObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t callbacks_ = kCallbackAll;
    bool enabled_ = true;
    bool created_ = false;       // OnCreate has run
    bool started_ = false;       // OnFirstFrame has run
    bool enabledState_ = false;  // OnEnable has run without a matching OnDisable
    int32_t pendingStartSlot_ = -1;
    int32_t slots_[static_cast<int>(DispatchListId::Count)] = {-1, -1, -1, -1, -1};
    std::unique_ptr<RoutineSet> routines_;
};

namespace detail {
// A member the engine can name and that T itself (or a base below Component) declares.
#define PUFFRUN_CALLBACK_OVERRIDDEN(T, member)                                                    \
    [] {                                                                                          \
        if constexpr (requires { &T::member; }) {                                                 \
            return !std::is_same_v<decltype(&T::member), decltype(&::engine::Component::member)>; \
        } else {                                                                                  \
            return true;                                                                          \
        }                                                                                         \
    }()
}  // namespace detail

template <class T>
constexpr uint32_t Component::CallbackMaskOf() {
    uint32_t mask = 0;
    if (PUFFRUN_CALLBACK_OVERRIDDEN(T, OnFirstFrame)) mask |= kCallbackFirstFrame;
    if (PUFFRUN_CALLBACK_OVERRIDDEN(T, OnUpdate)) mask |= kCallbackUpdate;
    if (PUFFRUN_CALLBACK_OVERRIDDEN(T, OnLateUpdate)) mask |= kCallbackLateUpdate;
    if (PUFFRUN_CALLBACK_OVERRIDDEN(T, OnPhysicsStep)) mask |= kCallbackPhysicsStep;
    if (PUFFRUN_CALLBACK_OVERRIDDEN(T, OnApplicationPause)) mask |= kCallbackApplicationPause;
    if (PUFFRUN_CALLBACK_OVERRIDDEN(T, OnApplicationQuit)) mask |= kCallbackApplicationQuit;
    if (PUFFRUN_CALLBACK_OVERRIDDEN(T, OnTriggerEnter) || PUFFRUN_CALLBACK_OVERRIDDEN(T, OnTriggerStay) ||
        PUFFRUN_CALLBACK_OVERRIDDEN(T, OnTriggerExit))
        mask |= kCallbackTrigger;
    return mask;
}
#undef PUFFRUN_CALLBACK_OVERRIDDEN

}  // namespace engine
