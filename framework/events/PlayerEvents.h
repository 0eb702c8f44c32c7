#pragma once
// Touch input and the player's progress on the road.
#include <utility>
#include "engine/core/Input.h"
#include "framework/events/CustomEvent.h"

namespace TolvarGames::Events {

// The pointer data of a touch notification; a public field, unlike other payloads.
class InputEvent final : public CustomEvent {
public:
    static InputEvent Create(const engine::PointerEvent& eventData) {
        InputEvent event;
        event.EventData = eventData;
        return event;
    }

    engine::PointerEvent EventData;

private:
    InputEvent() = default;
};

class FirstInputEvent final : public CustomEvent {
public:
    static FirstInputEvent Create() {
        FirstInputEvent event;
        return event;
    }

private:
    FirstInputEvent() = default;
};

class PlayerReadyEvent final : public CustomEvent {
public:
    static PlayerReadyEvent Create() {
        PlayerReadyEvent event;
        return event;
    }

private:
    PlayerReadyEvent() = default;
};

class ExitRoadEvent final : public CustomEvent {
public:
    static ExitRoadEvent Create() {
        ExitRoadEvent event;
        return event;
    }

private:
    ExitRoadEvent() = default;
};

}  // namespace TolvarGames::Events
