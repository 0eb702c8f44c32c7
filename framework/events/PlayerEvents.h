#pragma once
// Touch input and the player's progress on the road.
#include <utility>
#include "engine/core/Input.h"
#include "engine/ui/PointerEventData.h"
#include "framework/events/CustomEvent.h"

namespace TolvarGames::Events {

// The UI pointer data of a touch notification (its delta is what steers); a public field, unlike
// other payloads.
class InputEvent final : public CustomEvent {
public:
    static InputEvent Create(const engine::PointerEventData& eventData) {
        InputEvent event;
        event.EventData = eventData;
        return event;
    }

    engine::PointerEventData EventData;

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
