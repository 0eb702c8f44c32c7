/*
 * Keeps the player's place in the level catalogue and hands the level at that place to the
 * controller class it names. A won game only moves the numbers; ConfigureAndLoadLevel does the
 * loading, in three steps that share currentLevel and the current and previous controllers. The
 * controller then works through its own routines and calls back LevelUnLoaded and LevelLoaded,
 * which pass the news on as events.
 */
#include "flow/levels/LevelSystem.h"

#include <limits>

#include "engine/content/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventManager.h"
#include "framework/events/LevelEvents.h"

namespace TolvarGames::Levels {

void LevelSystem::SetDefaults() {
    BaseSystem::SetDefaults();
    currentLevelNumber = 1;
    highestLevelNumber = 1;
}

void LevelSystem::Initialize() {
    BaseSystem::Initialize();
    Events::EventManager::RegisterHandler<&LevelSystem::OnGameWon>(this);
}

void LevelSystem::DeInitialize() {
    StopAllRoutines();
    Events::EventManager::UnregisterHandler<&LevelSystem::OnGameWon>(this);
    BaseSystem::DeInitialize();
}

void LevelSystem::OnGameWon(const Events::GameWonEvent&) {
    IncreaseLevel();
}

void LevelSystem::IncreaseLevel() {
    // With 5 entries, 3 becomes 4, and 4 becomes 1 because 4 < 4 fails. Without a catalogue the
    // count is 0, so a positive number goes to 1.
    const int count = allLeves ? static_cast<int>(allLeves->Levels.size()) : 0;
    // Entry 0 is never reached by progression: after the last entry the run starts at entry 1.
    currentLevelNumber = currentLevelNumber < count - 1 ? currentLevelNumber + 1 : 1;
    // Goes up with each win even when the current number wraps, so it can exceed the catalogue's
    // size. At the largest int it stays put, since adding one would overflow.
    if (highestLevelNumber < std::numeric_limits<int>::max())
        ++highestLevelNumber;  // a saved value may be any int
}

void LevelSystem::SetCurrentLevelNumberViaID(const std::string& levelId) {
    // Stays -1 when there is no catalogue or no match. LevelToLoad counts that as out of range, so
    // SetLevel falls back to the level held before, if there is one.
    currentLevelNumber = -1;
    if (!allLeves) return;
    // Entries are read in order up to the one with that identifier; one that cannot be read is
    // passed over with its fault in the log.
    for (size_t i = 0; i < allLeves->Levels.size(); ++i) {
        std::shared_ptr<BaseLevel> level;
        try {
            level = allLeves->Levels[i].Get();
        } catch (const engine::ContentError& error) {
            engine::Log::Error(EntryName(i) + " cannot be read: " + error.what());
            continue;
        }
        // With duplicate identifiers the first readable entry wins.
        if (level && level->ID() == levelId) {
            currentLevelNumber = static_cast<int>(i);
            return;
        }
    }
}

// Needs a catalogue: allLeves is dereferenced unchecked. Both callers get here only after reading
// an entry from it.
std::string LevelSystem::EntryName(size_t index) const {
    return "Level " + std::to_string(index) + " of " + (allLeves->Path().empty() ? "the catalogue" : allLeves->Path());
}

void LevelSystem::ConfigureAndLoadLevel() {
    // The later steps dereference currentLevel, which is sure to be set only once SetLevel has
    // returned true.
    if (!SetLevel()) return;
    SetLevelContoller();
    LoadLevel();
}

std::shared_ptr<BaseLevel> LevelSystem::LevelToLoad() const {
    const int count = allLeves ? static_cast<int>(allLeves->Levels.size()) : 0;
    // A number outside the catalogue gives null, while an entry that cannot be read throws;
    // SetLevel treats the two differently.
    if (currentLevelNumber < 0 || currentLevelNumber >= count) return nullptr;
    return allLeves->Levels[static_cast<size_t>(currentLevelNumber)].Get();
}

bool LevelSystem::SetLevel() {
    const int count = allLeves ? static_cast<int>(allLeves->Levels.size()) : 0;
    std::shared_ptr<BaseLevel> level;
    try {
        level = LevelToLoad();
    } catch (const engine::ContentError& error) {
        // As for a level whose template has a fault: the fault is the level's, not the game's.
        engine::Log::Error(EntryName(static_cast<size_t>(currentLevelNumber)) + " cannot be loaded: " + error.what());
        // currentLevel is left as it was and nothing is loaded, unlike a number out of range,
        // which loads the previous level again.
        return false;
    }
    if (level) {
        // Controllers receive the level as a raw pointer, so this shared pointer is what keeps it
        // alive for them.
        currentLevel = std::move(level);
        return true;
    }
    engine::Log::Error("CurrentLevel number is out of index of AllLevels.");
    if (currentLevel) return true;  // the previous level is loaded again
    engine::Log::Error(allLeves ? "No level to load: the catalogue '" + allLeves->Path() + "' has " +
                                      std::to_string(count) + " entries and the current level number is " +
                                      std::to_string(currentLevelNumber) + "."
                                : std::string("No level to load: the level system has no catalogue."));
    return false;
}

const std::vector<engine::Ref<ILevelController>>& LevelSystem::LevelControllers() {
    if (!levelControllersFound) {
        levelControllersFound = true;
        for (ILevelController* controller : GetSceneObject()->GetComponentsInChildren<ILevelController>())
            _levelControllers.emplace_back(controller);
    }
    return _levelControllers;
}

void LevelSystem::SetLevelContoller() {
    // Saved before the reset so that LoadLevel can pass it on to unload its content; it may be the
    // same controller that is chosen below.
    previousLevelController = currentLevelController;
    currentLevelController.Reset();
    const engine::TypeInfo* type = currentLevel->LevelControllerType();
    if (!type) {
        engine::Log::Error("Level '" + currentLevel->ID() + "' names the level controller type '" +
                           currentLevel->LevelControllerTypeName() + "', which is not registered.");
        return;
    }
    for (const auto& controller : LevelControllers()) {
        ILevelController* candidate = controller.Get();
        // typeid on the dereferenced pointer gives the object's own class, so the match is exact:
        // a controller derived from the named class is not taken.
        if (candidate && std::type_index(typeid(*candidate)) == type->type) {
            currentLevelController = controller;
            return;
        }
    }
}

void LevelSystem::LoadLevel() {
    // Without a matching controller no load starts and no level event is sent.
    if (currentLevelController)
        currentLevelController->LoadLevel(currentLevel.get(), previousLevelController.Get());
}

void LevelSystem::LevelLoaded(const ILevel* level, std::any levelRef) {
    Events::EventManager::Send(Events::LevelLoadedEvent::Create(level, std::move(levelRef)));
}

void LevelSystem::LevelUnLoaded() {
    Events::EventManager::Send(Events::LevelUnloadedEvent::Create());
}

}  // namespace TolvarGames::Levels
