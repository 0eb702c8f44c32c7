/*
 * Remembers the loaded level's number in one value shared by all instances. The load event fills
 * it, a process reset clears it, and OnEnable reads it through LevelNumber. Listen has to run
 * before the first load, or the texts follow the progression's current number instead.
 */
#include "ui/screens/LevelNumberText.h"

#include "engine/core/ProcessState.h"
#include "flow/levels/LevelSystem.h"
#include "framework/Tolvar.h"
#include "framework/events/EventManager.h"

namespace TolvarGames::Windows {

std::optional<int>& LevelNumberText::LoadedNumber() {
    static std::optional<int> number;
    // Being static, this registers the reset hook once, on the first call.
    static const bool resets = engine::ProcessState::OnReset([] { number.reset(); });
    (void)resets;
    return number;
}

void LevelNumberText::Listen() {
    // Removed first so that calling Listen again does not add a second handler.
    Events::EventManager::UnregisterHandler(Events::EventHandler<Events::LevelLoadedEvent>::Bind(&OnLevelLoaded));
    Events::EventManager::RegisterHandler(Events::EventHandler<Events::LevelLoadedEvent>::Bind(&OnLevelLoaded));
}

void LevelNumberText::OnLevelLoaded(const Events::LevelLoadedEvent&) {
    if (auto* levelSystem = Core::Tolvar::FindSystem<Levels::LevelSystem>())
        LoadedNumber() = levelSystem->CurrentLevelNumber();
}

int LevelNumberText::LevelNumber() {
    if (LoadedNumber()) return *LoadedNumber();
    auto* levelSystem = Core::Tolvar::FindSystem<Levels::LevelSystem>();
    return levelSystem ? levelSystem->CurrentLevelNumber() : 1;
}

void LevelNumberText::OnEnable() {
    if (!text) text = GetComponent<engine::Text>();
    if (!text) return;
    std::string shown = format;
    // Only the first "{0}" is replaced: with level 7, "Level {0}" becomes "Level 7". A format
    // without it is shown unchanged.
    if (const size_t at = shown.find("{0}"); at != std::string::npos)
        shown.replace(at, 3, std::to_string(LevelNumber()));
    text->text = std::move(shown);
}

}  // namespace TolvarGames::Windows
