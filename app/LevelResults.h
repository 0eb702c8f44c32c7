#pragma once
// The levels a run played and how each ended, for the report's `levels` section: one entry per
// result, in order, with the number the level was reported under (copied when it was loaded, as
// the publishing hooks do), its catalogue id, won or failed, and the game seconds from the level
// being in place to the player's win or failure (the result's screen follows a beat later). A level counts once, however many endings it hears. With a limit,
// the run is asked to quit when that many results are in.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/GameStateEvents.h"
#include "framework/events/LevelEvents.h"

namespace engine {
class Engine;
}

namespace puffrun {

class LevelResults {
public:
    struct Entry {
        int number = 0;
        std::string id;
        bool won = false;
        double seconds = 0;
    };

    // `limit`: quit the run after that many results (none: play on).
    LevelResults(engine::Engine& engine, std::optional<int> limit);
    ~LevelResults();
    LevelResults(const LevelResults&) = delete;
    LevelResults& operator=(const LevelResults&) = delete;

    const std::vector<Entry>& Entries() const { return entries_; }
    // The report's `levels` section.
    nlohmann::json Report() const;

    void OnLevelLoaded(const TolvarGames::Events::LevelLoadedEvent& event);
    void OnGameWon(const TolvarGames::Events::GameWonEvent& event);
    void OnGameFailed(const TolvarGames::Events::GameFailedEvent& event);

private:
    void Result(bool won);

    engine::Engine& engine_;
    std::optional<int> limit_;
    std::vector<Entry> entries_;
    std::optional<Entry> playing_;  // the level in place that has no result yet
    double loadedAt_ = 0;
};

}  // namespace puffrun
