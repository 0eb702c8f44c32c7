/*
 * The level system as its callers see it: choose a level by index or ID, then call
 * ConfigureAndLoadLevel to load it.
 */
#pragma once
#include <any>
#include <string>

namespace TolvarGames::Levels {

class AllLevels;
class ILevel;
class ILevelController;

class ILevelSystem {
public:
    virtual ~ILevelSystem() = default;
    virtual const AllLevels* GetAllLevels() const = 0;
    virtual int CurrentLevelNumber() const = 0;
    virtual int HighestLevelNumber() const = 0;
    virtual const ILevel* CurrentLevel() const = 0;
    virtual ILevelController* CurrentLevelController() const = 0;
    virtual void SetLevelIndex(int levelIndex) = 0;
    virtual void SetCurrentLevelNumberViaID(const std::string& levelId) = 0;
    virtual void ConfigureAndLoadLevel() = 0;
    // Level controllers call this and LevelUnLoaded to report progress; LevelSystem turns both
    // into events.
    virtual void LevelLoaded(const ILevel* level, std::any levelRef) = 0;
    virtual void LevelUnLoaded() = 0;
};

}  // namespace TolvarGames::Levels
