#pragma once
// Base of everything the engine gives an identity and a lifetime: scene objects and components.
// Other code refers to them through Ref<T>, a weak reference that reads empty once the target is
// destroyed, so "missing or destroyed" checks are a plain `if (!ref)`.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every Ref to it; outlives the object.
struct Lifetime {
    bool alive = true;
};

class Object {
public:
    Object() : lifetime_(std::make_shared<Lifetime>()), instanceId_(NextInstanceId()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { lifetime_->alive = false; }

    // Unique for the life of the process; handy as a key and in logs.
    uint64_t InstanceId() const { return instanceId_; }
    // True once destruction has begun (deferred destruction requested counts only when it runs).
    bool IsBeingDestroyed() const { return beingDestroyed_; }
    const std::shared_ptr<Lifetime>& GetLifetime() const { return lifetime_; }

protected:
    void MarkBeingDestroyed() { beingDestroyed_ = true; }
    // References read empty from now on, even though the memory is released a little later.
    void MarkDead() { lifetime_->alive = false; }

private:
    static uint64_t NextInstanceId();

    std::shared_ptr<Lifetime> lifetime_;
    uint64_t instanceId_;
    bool beingDestroyed_ = false;
    friend class Engine;
    friend class SceneObject;
};

// Weak reference to an engine object, also through an interface it implements:
// Ref<Rigidbody>, Ref<SceneObject>, Ref<IRoadFollower>. Empty after the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : lifetime_(other.lifetime_), target_(other.target_) {}

    T* Get() const { return lifetime_ && lifetime_->alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the reference was set to something that is gone now.
    bool IsDestroyed() const { return lifetime_ && !lifetime_->alive; }
    void Reset(T* target = nullptr) {
        target_ = target;
        lifetime_.reset();
        if (!target) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (object)
            lifetime_ = object->GetLifetime();
        else
            target_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<Lifetime> lifetime_;
    T* target_ = nullptr;
};

}  // namespace engine
