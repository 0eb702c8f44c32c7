/*
 * Carries scene handles over the event bus, with separate classes for scenes in general and for
 * game scenes, each in a loaded and an unloaded form. Create takes the handle by value and the
 * event keeps it for the length of the send.
 */
#pragma once
// Sent by the scene system for every scene loaded or unloaded.
#include <utility>
#include "engine/core/Scene.h"
#include "framework/events/CustomEvent.h"

namespace TolvarGames::Events {

class SceneLoadedEvent final : public CustomEvent {
public:
    static SceneLoadedEvent Create(engine::SceneHandle scene) {
        SceneLoadedEvent event;
        // The parameter is already the event's own copy, so moving it in spares a second one.
        event.scene_ = std::move(scene);
        return event;
    }

    // Refers into the event; a handler that needs the scene after the send must copy the handle.
    const engine::SceneHandle& Scene() const { return scene_; }

private:
    SceneLoadedEvent() = default;
    engine::SceneHandle scene_;
};

class SceneUnloadedEvent final : public CustomEvent {
public:
    static SceneUnloadedEvent Create(engine::SceneHandle scene) {
        SceneUnloadedEvent event;
        event.scene_ = std::move(scene);
        return event;
    }

    const engine::SceneHandle& Scene() const { return scene_; }

private:
    SceneUnloadedEvent() = default;
    engine::SceneHandle scene_;
};

// Not derived from SceneLoadedEvent, and the bus matches the exact class: a handler of one is not
// called for the other.
class GameSceneLoadedEvent final : public CustomEvent {
public:
    static GameSceneLoadedEvent Create(engine::SceneHandle scene) {
        GameSceneLoadedEvent event;
        event.scene_ = std::move(scene);
        return event;
    }

    const engine::SceneHandle& Scene() const { return scene_; }

private:
    GameSceneLoadedEvent() = default;
    engine::SceneHandle scene_;
};

// Has the same payload as SceneUnloadedEvent but its own handler list, so code that listens for
// both must register twice.
class GameSceneUnloadedEvent final : public CustomEvent {
public:
    static GameSceneUnloadedEvent Create(engine::SceneHandle scene) {
        GameSceneUnloadedEvent event;
        event.scene_ = std::move(scene);
        return event;
    }

    const engine::SceneHandle& Scene() const { return scene_; }

private:
    GameSceneUnloadedEvent() = default;
    engine::SceneHandle scene_;
};

}  // namespace TolvarGames::Events
