#pragma once
// Where the player is in the level catalogue: the entry to load next (saved) and one more than the
// levels won (saved). A win advances to the next entry, wrapping to entry 1 after the last; a load
// hands the chosen level to the child level controller of its exact class.
#include <memory>
#include <string>
#include <vector>

#include "flow/levels/AllLevels.h"
#include "flow/levels/ILevelController.h"
#include "flow/levels/ILevelSystem.h"
#include "framework/BaseSystem.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::Levels {

class LevelSystem : public Core::BaseSystem<LevelSystem>, public ILevelSystem {
public:
    const AllLevels* GetAllLevels() const override { return allLeves.get(); }
    int CurrentLevelNumber() const override { return currentLevelNumber; }
    void SetCurrentLevelNumber(int number) { currentLevelNumber = number; }
    int HighestLevelNumber() const override { return highestLevelNumber; }
    const ILevel* CurrentLevel() const override { return currentLevel.get(); }
    ILevelController* CurrentLevelController() const override { return currentLevelController.Get(); }

    void SetDefaults() override;
    void Initialize() override;
    void DeInitialize() override;

    void OnGameWon(const Events::GameWonEvent& event);
    void IncreaseLevel();
    void SetLevelIndex(int levelIndex) override { currentLevelNumber = levelIndex; }
    void SetCurrentLevelNumberViaID(const std::string& levelId) override;
    void ConfigureAndLoadLevel() override;
    void LevelLoaded(const ILevel* level, std::any levelRef) override;
    void LevelUnLoaded() override;

    // The catalogue entry at the current level number: the level the next load plays. None when
    // the number is outside the catalogue. The entry's file is read the first time it is asked for:
    // throws ContentError (at the fault's file and location) when it cannot be.
    std::shared_ptr<BaseLevel> LevelToLoad() const;
    // Level controllers on this object and its active descendants, in hierarchy order; found once.
    const std::vector<engine::Ref<ILevelController>>& LevelControllers();

    static void DeclareFields(engine::FieldSet<LevelSystem>& fields) {
        fields.Required("allLeves", &LevelSystem::allLeves);
    }
    static void DeclareSaved(Save::SavedFields<LevelSystem>& saved) {
        saved.Add(Save::SavedAsAttribute("Tolvar.Level.CurrentLevelNumber"), &LevelSystem::currentLevelNumber)
            .Add(Save::SavedAsAttribute("Tolvar.Level.HighestLevelNumber"), &LevelSystem::highestLevelNumber);
    }

    std::shared_ptr<AllLevels> allLeves;

protected:
    // False when no level could be chosen at all, or the chosen level's file has a fault (logged;
    // then nothing is loaded).
    virtual bool SetLevel();

private:
    // "Level 3 of levels/AllLevels.json", for messages about an entry.
    std::string EntryName(size_t index) const;
    void SetLevelContoller();
    void LoadLevel();

    int currentLevelNumber = 1;
    int highestLevelNumber = 1;
    std::vector<engine::Ref<ILevelController>> _levelControllers;
    bool levelControllersFound = false;
    engine::Ref<ILevelController> currentLevelController;
    engine::Ref<ILevelController> previousLevelController;
    std::shared_ptr<BaseLevel> currentLevel;
};

}  // namespace TolvarGames::Levels
