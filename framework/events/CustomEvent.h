#pragma once

namespace TolvarGames::Events {

// Base of every event; the event's class is its topic on the bus. Events are built by their class's
// static Create for each send and never reused.
class CustomEvent {
public:
    virtual ~CustomEvent() = default;

protected:
    CustomEvent() = default;
    CustomEvent(const CustomEvent&) = default;
    CustomEvent& operator=(const CustomEvent&) = default;
};

}  // namespace TolvarGames::Events
