/*
 * Turns level events into result entries and finally into JSON. A loaded level opens an entry in
 * playing_; the first win or failure after it closes that entry, times it and appends it to
 * entries_. Between a result and the next load playing_ is empty. The handlers are registered with
 * the object's own address, so the destructor has to take all three back.
 */
#include "app/LevelResults.h"

#include "engine/core/Engine.h"
#include "flow/levels/ILevel.h"
#include "flow/levels/LevelSystem.h"
#include "framework/Tolvar.h"
#include "framework/events/EventManager.h"
#include "gameplay/body/PlayerController.h"

namespace puffrun {

using TolvarGames::Events::EventManager;

LevelResults::LevelResults(engine::Engine& engine, std::optional<int> limit) : engine_(engine), limit_(limit) {
    EventManager::RegisterHandler<&LevelResults::OnLevelLoaded>(this);
    EventManager::RegisterHandler<&LevelResults::OnGameWon>(this);
    EventManager::RegisterHandler<&LevelResults::OnGameFailed>(this);
}

LevelResults::~LevelResults() {
    EventManager::UnregisterHandler<&LevelResults::OnLevelLoaded>(this);
    EventManager::UnregisterHandler<&LevelResults::OnGameWon>(this);
    EventManager::UnregisterHandler<&LevelResults::OnGameFailed>(this);
}

void LevelResults::OnLevelLoaded(const TolvarGames::Events::LevelLoadedEvent& event) {
    Entry entry;
    // Without a level system the number stays 0, and without level data the id stays empty; the
    // result is still counted.
    if (auto* levels = TolvarGames::Core::Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>())
        entry.number = levels->HighestLevelNumber();
    if (event.LevelData()) entry.id = event.LevelData()->ID();
    playing_ = entry;
    loadedAt_ = engine_.GetTime().GameTime();
}

void LevelResults::OnGameWon(const TolvarGames::Events::GameWonEvent&) {
    Result(true);
}

void LevelResults::OnGameFailed(const TolvarGames::Events::GameFailedEvent&) {
    Result(false);
}

void LevelResults::Result(bool won) {
    // An ending heard before the first load, or after this level's result is in, finds no open
    // entry and is dropped.
    if (!playing_) return;
    Entry entry = *playing_;
    playing_.reset();
    entry.won = won;
    // The screen comes a beat after the win or failure itself; the level's time is the player's.
    double endedAt = engine_.GetTime().GameTime();
    auto* player = engine::FindFirstObjectOfType<TolvarGames::GamePlay::Player::PlayerController>();
    // Loaded at 12.0, ended at 40.5 and reported at 42.0 gives 28.5 seconds, not 30.
    if (player && player->HasEnded()) endedAt = player->EndingSeconds();
    entry.seconds = endedAt - loadedAt_;
    entries_.push_back(std::move(entry));
    // Checked after the entry is added, so the result that reaches the limit is in the report too.
    if (limit_ && static_cast<int>(entries_.size()) >= *limit_) engine_.GetApplication().Quit();
}

nlohmann::json LevelResults::Report() const {
    nlohmann::json levels = nlohmann::json::array();
    for (const Entry& entry : entries_)
        levels.push_back({{"number", entry.number},
                          {"id", entry.id},
                          {"result", entry.won ? "won" : "failed"},
                          {"seconds", entry.seconds}});
    return levels;
}

}  // namespace puffrun
