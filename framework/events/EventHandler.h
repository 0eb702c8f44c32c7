#pragma once
// A handler of one event class: a target object and a method (or a free function). Two handlers are
// equal when target and method are, so unregistering with a freshly bound handler finds the one
// registered earlier. Calling one costs an indirect call; nothing is allocated.
//
// A target that is an engine object (a component, a system) is held weakly: once it is destroyed the
// handler reads as dead and the bus never calls it, even if nobody unregistered it. Other targets are
// the caller's to unregister before they go.
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace TolvarGames::Events {

template <class E>
class EventHandler {
public:
    using Call = void (*)(void* target, const unsigned char* method, const E& event);

    // What a call needs, trivially copyable: the bus copies it out of the list before calling, since
    // the call may change the list.
    struct Callable {
        void* target = nullptr;
        Call call = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        void operator()(const E& event) const { call(target, method, event); }
    };

    template <class C>
    static EventHandler Bind(C* target, void (C::*method)(const E&)) {
        EventHandler handler;
        handler.callable_.target = target;
        handler.StoreMethod(method);
        handler.callable_.call = &CallMethod<C, void (C::*)(const E&)>;
        handler.Watch(target);
        return handler;
    }
    template <class C>
    static EventHandler Bind(const C* target, void (C::*method)(const E&) const) {
        EventHandler handler;
        handler.callable_.target = const_cast<C*>(target);
        handler.StoreMethod(method);
        handler.callable_.call = &CallConstMethod<C, void (C::*)(const E&) const>;
        handler.Watch(target);
        return handler;
    }
    static EventHandler Bind(void (*function)(const E&)) {
        EventHandler handler;
        handler.StoreMethod(function);
        handler.callable_.call = &CallFunction;
        return handler;
    }

    // The same, with the method fixed at compile time: the call is one indirect jump into a thunk that
    // calls the method directly. Equal to no runtime-bound handler; two such handlers are equal when
    // target and method are.
    template <auto Method, class C>
    static EventHandler Bind(C* target) {
        EventHandler handler;
        handler.callable_.target = const_cast<std::remove_const_t<C>*>(target);
        handler.callable_.call = &CallFixed<C, Method>;
        handler.Watch(target);
        return handler;
    }

    void operator()(const E& event) const { callable_(event); }
    const void* Target() const { return callable_.target; }
    const Callable& GetCallable() const { return callable_; }
    // False once a weakly held target has been destroyed.
    bool IsAlive() const { return !lifetime_ || lifetime_->alive; }

    // Equal targets that are engine objects share one lifetime, so an entry left behind by a
    // destroyed object never equals a handler of a new object at the same address.
    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.callable_.target == b.callable_.target && a.callable_.call == b.callable_.call &&
               a.lifetime_ == b.lifetime_ &&
               std::memcmp(a.callable_.method, b.callable_.method, sizeof a.callable_.method) == 0;
    }

private:
    template <class M>
    void StoreMethod(M method) {
        static_assert(sizeof(M) <= sizeof(Callable::method), "method pointer too large");
        std::memcpy(callable_.method, &method, sizeof(M));
    }
    template <class C>
    void Watch(const C* target) {
        const engine::Object* object = nullptr;
        if constexpr (std::is_base_of_v<engine::Object, C>)
            object = target;
        else if constexpr (std::is_polymorphic_v<C>)
            object = dynamic_cast<const engine::Object*>(target);
        if (object) lifetime_ = object->GetLifetime();
    }
    template <class C, class M>
    static void CallMethod(void* target, const unsigned char* stored, const E& event) {
        M method;
        std::memcpy(&method, stored, sizeof(M));
        (static_cast<C*>(target)->*method)(event);
    }
    template <class C, class M>
    static void CallConstMethod(void* target, const unsigned char* stored, const E& event) {
        M method;
        std::memcpy(&method, stored, sizeof(M));
        (static_cast<const C*>(target)->*method)(event);
    }
    template <class C, auto Method>
    static void CallFixed(void* target, const unsigned char*, const E& event) {
        (static_cast<C*>(target)->*Method)(event);
    }
    static void CallFunction(void*, const unsigned char* stored, const E& event) {
        void (*function)(const E&);
        std::memcpy(&function, stored, sizeof function);
        function(event);
    }

    Callable callable_;
    std::shared_ptr<engine::Lifetime> lifetime_;
};

}  // namespace TolvarGames::Events
