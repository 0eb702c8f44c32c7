#pragma once
// Holds the save data (key to value) and copies the marked fields of systems into it and back. The
// data reaches disk only when the application goes to the background: the file "Save.dat" in the
// persistent data directory, written atomically, and the same bytes as Base64 in the preferences
// store under "<product name>_BACKUP". Coming back reads them again and every system reloads.
// Only the registered save system writes or reloads. A file that exists but cannot be read (as
// opposed to a corrupt one) is kept: writes then go to the backup only, until a read succeeds.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "framework/BaseSystem.h"
#include "framework/save/SaveCodec.h"
#include "framework/save/SaveFormat.h"

namespace TolvarGames::Save {

class SaveSystem final : public Core::BaseSystem<SaveSystem> {
public:
    // ---- map access ----
    template <class T>
    T Get(const std::string& key, T defaultValue);
    template <class T>
    void Set(const std::string& key, const T& value) {
        SetValue(key, SaveValue<T>::To(value));
    }
    template <class T>
    void SetDefault(const std::string& key, const T& value) {
        if (!saveData || !saveData->count(key)) Set(key, value);
    }
    // Stores a save value as is; a null value is refused with "Value is null".
    void SetValue(const std::string& key, nlohmann::json value);
    bool HasKey(const std::string& key) const { return saveData && saveData->count(key) != 0; }

    // ---- objects ----
    template <class T>
    void SaveDefaults(T* source) {
        if (!source) return engine::Log::Warning("Saving defaults error: " + UpperName<T>() + " is null.");
        SaveDefaultsOf(*source);
    }
    template <class T>
    void Load(T* target) {
        if (!target)
            return engine::Log::Warning(
                engine::Format("Loading error: {0} is null.", engine::TypeRegistry::NameOf<T>()));
        LoadInto(*target);
    }
    template <class T>
    void Save(T* source) {
        if (!source) return engine::Log::Warning("Saving error: " + UpperName<T>() + " is null.");
        SaveFrom(*source);
    }
    void SaveAll();
    void LoadAll();

    // ---- disk ----
    void Read();
    void Write();

    static std::filesystem::path SavePath();
    static const char* SaveFileNameWithExtention() { return "Save.dat"; }
    static std::filesystem::path SaveFullPath();
    static std::string SavePrefsBackupKey();
    static SaveFormat DataFormat();
    static bool HasSave();
    static bool HasBackup();
    static void DeleteSave();
    static void DeleteBackup();

    bool IsFirstRun() const { return isFirstRun; }
    // Whether this is the save system the registry hands out; no other one writes or reloads.
    bool IsRegistered() const;
    // The last Read found a file it could not read (not a corrupt one): Write leaves it alone.
    bool IsFileUnreadable() const { return fileUnreadable; }
    // Null until the first Read.
    const SaveData* GetSaveData() const { return saveData ? &*saveData : nullptr; }
    static size_t SavableCount() { return Savables().size(); }

    void OnApplicationPause(bool paused) override;

private:
    template <class T>
    static std::string UpperName() {
        std::string name = engine::TypeRegistry::NameOf<T>();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        return name;
    }
    void SaveDefaultsOf(Core::ISavable& source);
    void LoadInto(Core::ISavable& target);
    void SaveFrom(Core::ISavable& source);
    static void Remember(Core::ISavable& savable);
    bool DataIsEmpty() const { return !saveData || saveData->empty(); }
    static std::vector<engine::Ref<Core::ISavable>>& Savables();

    std::optional<SaveData> saveData;
    bool isFirstRun = false;
    bool fileUnreadable = false;
};

template <class T>
T SaveSystem::Get(const std::string& key, T defaultValue) {
    if (key.empty()) {
        engine::Log::Warning("Key is null or empty. Returning default value for requested type.");
        return defaultValue;
    }
    if (!saveData) return defaultValue;
    auto found = saveData->find(key);
    if (found == saveData->end()) return defaultValue;
    T value = defaultValue;
    std::string error;
    if (!SaveValue<T>::From(found->second, value, error)) {
        engine::Log::Warning("Saved value of '" + key + "' does not fit: " + error);
        return defaultValue;
    }
    return value;
}

}  // namespace TolvarGames::Save
