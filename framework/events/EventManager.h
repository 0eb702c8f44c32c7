#pragma once
// The synchronous event bus: one handler list per event class (exactly that class, never a base or
// a relative). Send calls the handlers on the sender's stack, last registered first, reading the
// list again at each index: a handler may unregister itself (nobody is skipped or called twice) and
// handlers registered during a send are first called by the next one. A handler that removes
// others shifts the entries below it, exactly as the index walk implies; indices past the end are
// skipped. A handler that throws stops
// the dispatch and the exception reaches the sender. Duplicates are allowed.
//
// A handler whose target (an engine object) has been destroyed is never called: a system destroyed
// without a live Tolvar component never de-initialises, so its handlers may outlive it. Such entries
// are skipped and dropped from the list once no send of that class is running.
#include <algorithm>
#include <vector>

#include "engine/core/ProcessState.h"
#include "framework/events/EventHandler.h"

namespace TolvarGames::Events {

class EventManager {
public:
    template <class E>
    static void RegisterHandler(const EventHandler<E>& handler) {
        auto& holder = EventHandlers<E>::Instance();
        holder.DropDead();
        holder.handlers.push_back(handler);
    }
    // The fastest form: RegisterHandler<&GameStateSystem::OnLevelLoaded>(this).
    template <auto Method, class C>
    static void RegisterHandler(C* target) {
        RegisterHandler(EventHandler<EventOf<Method>>::template Bind<Method>(target));
    }
    template <class E, class C>
    static void RegisterHandler(C* target, void (C::*method)(const E&)) {
        RegisterHandler(EventHandler<E>::Bind(target, method));
    }

    // Removes the first entry equal to `handler`; nothing when there is none.
    template <class E>
    static void UnregisterHandler(const EventHandler<E>& handler) {
        auto& holder = EventHandlers<E>::Instance();
        auto& handlers = holder.handlers;
        auto found = std::find(handlers.begin(), handlers.end(), handler);
        if (found != handlers.end()) handlers.erase(found);
        holder.DropDead();
    }
    template <class E, class C>
    static void UnregisterHandler(C* target, void (C::*method)(const E&)) {
        UnregisterHandler(EventHandler<E>::Bind(target, method));
    }
    template <auto Method, class C>
    static void UnregisterHandler(C* target) {
        UnregisterHandler(EventHandler<EventOf<Method>>::template Bind<Method>(target));
    }

    template <class E>
    static void Send(const E& eventData) {
        // No first-use check here: the list is constant-initialised, so a send before any register
        // finds it empty.
        auto& holder = EventHandlers<E>::instance;
        const auto& handlers = holder.handlers;
        SendScope scope(holder.sending);
        for (size_t i = handlers.size(); i-- > 0;) {
            // Earlier handlers removed by a later one leave fewer entries than the index: skip on.
            if (i >= handlers.size()) continue;
            const EventHandler<E>& entry = handlers[i];
            if (!entry.IsAlive()) continue;
            const auto call = entry.GetCallable();  // the list may change during the call
            call(eventData);
        }
    }

    // Registered handlers, dead ones not yet dropped included.
    template <class E>
    static size_t HandlerCount() {
        return EventHandlers<E>::instance.handlers.size();
    }

private:
    template <class M>
    struct MethodEvent;
    template <class C, class E>
    struct MethodEvent<void (C::*)(const E&)> {
        using type = E;
    };
    template <class C, class E>
    struct MethodEvent<void (C::*)(const E&) const> {
        using type = E;
    };
    template <auto Method>
    using EventOf = typename MethodEvent<decltype(Method)>::type;

    // Counts the sends in progress on one list, also when a handler throws.
    struct SendScope {
        explicit SendScope(int& sending) : sending_(sending) { ++sending_; }
        ~SendScope() { --sending_; }
        SendScope(const SendScope&) = delete;
        SendScope& operator=(const SendScope&) = delete;
        int& sending_;
    };

    template <class E>
    struct EventHandlers {
        std::vector<EventHandler<E>> handlers;
        int sending = 0;
#if defined(__cpp_lib_constexpr_vector)
        static constinit inline EventHandlers instance{};
#else
        // A library whose vector cannot be constant-initialised (the WebAssembly build's): the list
        // is set up before main, and nothing listens before main.
        static inline EventHandlers instance{};
#endif

        // Only between sends: removing entries under a running send would shift its walk.
        void DropDead() {
            if (sending == 0) std::erase_if(handlers, [](const EventHandler<E>& h) { return !h.IsAlive(); });
        }

        // Registers the reset of the list on first change.
        static EventHandlers& Instance() {
            static const bool registered = engine::ProcessState::OnReset([] { instance.handlers.clear(); });
            (void)registered;
            return instance;
        }
    };
};

}  // namespace TolvarGames::Events
