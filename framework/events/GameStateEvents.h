/*
 * Announces game state changes on the event bus, one class per change, so a handler registers for
 * just the change it needs. Apart from the end of playing, each event carries a pointer to the
 * state object concerned, which handlers read during the send. The events neither own nor copy
 * that object.
 */
#pragma once
// Sent by the game states when they start or stop.
#include <utility>
#include "framework/events/CustomEvent.h"

namespace TolvarGames::GameStates {
// Forward declarations are enough because the events store and return pointers without looking
// inside; a handler that uses a state's members has to include that state's own header.
class GameInitialState;
class GameReadyState;
class GamePlayingState;
class GamePausedState;
class GameWonState;
class GameFailedState;
}  // namespace TolvarGames::GameStates

namespace TolvarGames::Events {

class GameInitialEvent final : public CustomEvent {
public:
    static GameInitialEvent Create(const GameStates::GameInitialState* gameInitialState) {
        GameInitialEvent event;
        // Stored unchecked, so a null passed to Create reaches the handlers as null.
        event.gameInitialState_ = gameInitialState;
        return event;
    }

    // Shares its name with the state class, so inside this event the bare name means the method;
    // the GameStates:: prefix is what reaches the type.
    const GameStates::GameInitialState* GameInitialState() const { return gameInitialState_; }

private:
    GameInitialEvent() = default;
    // Not owned: the state must outlive the send, and also a handler that keeps the pointer.
    // Pointing to const limits handlers to the state's const methods.
    const GameStates::GameInitialState* gameInitialState_ = nullptr;
};

class GameReadyEvent final : public CustomEvent {
public:
    static GameReadyEvent Create(const GameStates::GameReadyState* gameReadyState) {
        GameReadyEvent event;
        event.gameReadyState_ = gameReadyState;
        return event;
    }

    const GameStates::GameReadyState* GameReadyState() const { return gameReadyState_; }

private:
    GameReadyEvent() = default;
    const GameStates::GameReadyState* gameReadyState_ = nullptr;
};

class GamePlayingEvent final : public CustomEvent {
public:
    static GamePlayingEvent Create(const GameStates::GamePlayingState* gamePlayingState) {
        GamePlayingEvent event;
        event.gamePlayingState_ = gamePlayingState;
        return event;
    }

    const GameStates::GamePlayingState* GamePlayingState() const { return gamePlayingState_; }

private:
    GamePlayingEvent() = default;
    const GameStates::GamePlayingState* gamePlayingState_ = nullptr;
};

// Separate from the paused, won and failed events and without a pointer, so it tells handlers that
// playing ended but not what follows.
class GamePlayingEndEvent final : public CustomEvent {
public:
    static GamePlayingEndEvent Create() {
        GamePlayingEndEvent event;
        return event;
    }

private:
    GamePlayingEndEvent() = default;
};

class GamePausedEvent final : public CustomEvent {
public:
    static GamePausedEvent Create(const GameStates::GamePausedState* gameState) {
        GamePausedEvent event;
        event.gameState_ = gameState;
        return event;
    }

    // The paused, won and failed events name this accessor alike but return different types, while
    // the initial, ready and playing events name theirs after the state. Generic code over all of
    // them cannot rely on one name.
    const GameStates::GamePausedState* GameState() const { return gameState_; }

private:
    GamePausedEvent() = default;
    const GameStates::GamePausedState* gameState_ = nullptr;
};

class GameWonEvent final : public CustomEvent {
public:
    static GameWonEvent Create(const GameStates::GameWonState* gameState) {
        GameWonEvent event;
        event.gameState_ = gameState;
        return event;
    }

    const GameStates::GameWonState* GameState() const { return gameState_; }

private:
    GameWonEvent() = default;
    const GameStates::GameWonState* gameState_ = nullptr;
};

class GameFailedEvent final : public CustomEvent {
public:
    static GameFailedEvent Create(const GameStates::GameFailedState* gameState) {
        GameFailedEvent event;
        event.gameState_ = gameState;
        return event;
    }

    const GameStates::GameFailedState* GameState() const { return gameState_; }

private:
    GameFailedEvent() = default;
    const GameStates::GameFailedState* gameState_ = nullptr;
};

}  // namespace TolvarGames::Events
