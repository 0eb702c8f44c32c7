#pragma once
// A handler of one event class: a target object and a method (or a free function). Two handlers are
// equal when target and method are, so unregistering with a freshly bound handler finds the one
// registered earlier. Calling one costs an indirect call; nothing is allocated.
#include <cstring>
#include <type_traits>

namespace TolvarGames::Events {

template <class E>
class EventHandler {
public:
    template <class C>
    static EventHandler Bind(C* target, void (C::*method)(const E&)) {
        EventHandler handler;
        handler.target_ = target;
        handler.StoreMethod(method);
        handler.call_ = &CallMethod<C, void (C::*)(const E&)>;
        return handler;
    }
    template <class C>
    static EventHandler Bind(const C* target, void (C::*method)(const E&) const) {
        EventHandler handler;
        handler.target_ = const_cast<C*>(target);
        handler.StoreMethod(method);
        handler.call_ = &CallConstMethod<C, void (C::*)(const E&) const>;
        return handler;
    }
    static EventHandler Bind(void (*function)(const E&)) {
        EventHandler handler;
        handler.StoreMethod(function);
        handler.call_ = &CallFunction;
        return handler;
    }

    // The same, with the method fixed at compile time: the call is one indirect jump into a thunk that
    // calls the method directly. Equal to no runtime-bound handler; two such handlers are equal when
    // target and method are.
    template <auto Method, class C>
    static EventHandler Bind(C* target) {
        EventHandler handler;
        handler.target_ = const_cast<std::remove_const_t<C>*>(target);
        handler.call_ = &CallFixed<C, Method>;
        return handler;
    }

    void operator()(const E& event) const { call_(target_, method_, event); }
    const void* Target() const { return target_; }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.target_ == b.target_ && a.call_ == b.call_ &&
               std::memcmp(a.method_, b.method_, sizeof a.method_) == 0;
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    using Call = void (*)(void* target, const unsigned char* method, const E& event);

    template <class M>
    void StoreMethod(M method) {
        static_assert(sizeof(M) <= kMethodBytes, "method pointer too large");
        std::memcpy(method_, &method, sizeof(M));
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

    void* target_ = nullptr;
    Call call_ = nullptr;
    unsigned char method_[kMethodBytes] = {};
};

}  // namespace TolvarGames::Events
