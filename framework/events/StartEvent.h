/*
 * Carries one text over the event bus; Create moves the string in, and the event owns it during
 * the send.
 */
#pragma once
// A start message for development set-ups.
#include <string>
#include <utility>
#include "framework/events/CustomEvent.h"

namespace TolvarGames::Events {

class StartEvent final : public CustomEvent {
public:
    static StartEvent Create(std::string startEventMessage) {
        StartEvent event;
        event.startEventMessage_ = std::move(startEventMessage);
        return event;
    }

    // Refers into the event; copy the string to keep it after the send.
    const std::string& StartEventMessage() const { return startEventMessage_; }

private:
    StartEvent() = default;
    std::string startEventMessage_;
};

}  // namespace TolvarGames::Events
