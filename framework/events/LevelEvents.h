#pragma once
// Sent by the level system when a level is in place or the previous one is gone.
#include <any>
#include <utility>
#include "framework/events/CustomEvent.h"

namespace TolvarGames::Levels {
class ILevel;
}

namespace TolvarGames::Events {

class LevelLoadedEvent final : public CustomEvent {
public:
    static LevelLoadedEvent Create(const Levels::ILevel* levelData, std::any reference) {
        LevelLoadedEvent event;
        event.levelData_ = levelData;
        event.reference_ = std::move(reference);
        return event;
    }

    const Levels::ILevel* LevelData() const { return levelData_; }
    const std::any& Reference() const { return reference_; }

private:
    LevelLoadedEvent() = default;
    const Levels::ILevel* levelData_ = nullptr;
    std::any reference_;
};

class LevelUnloadedEvent final : public CustomEvent {
public:
    static LevelUnloadedEvent Create() {
        LevelUnloadedEvent event;
        return event;
    }

private:
    LevelUnloadedEvent() = default;
};

}  // namespace TolvarGames::Events
