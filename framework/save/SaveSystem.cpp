#include "framework/save/SaveSystem.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/ProcessState.h"
#include "framework/app/AppSystem.h"
#include "framework/save/Base64.h"

namespace TolvarGames::Save {

std::vector<engine::Ref<Core::ISavable>>& SaveSystem::Savables() {
    static std::vector<engine::Ref<Core::ISavable>> savables;
    static const bool registered = engine::ProcessState::OnReset([] { savables.clear(); });
    (void)registered;
    return savables;
}

void SaveSystem::Remember(Core::ISavable& savable) {
    auto& savables = Savables();
    for (const auto& known : savables)
        if (known.Get() == &savable) return;
    savables.emplace_back(&savable);
}

void SaveSystem::SetValue(const std::string& key, nlohmann::json value) {
    if (key.empty()) return engine::Log::Warning("Key is null or empty");
    if (value.is_null()) return engine::Log::Warning("Value is null");
    if (!saveData) saveData.emplace();
    (*saveData)[key] = std::move(value);
}

void SaveSystem::SaveDefaultsOf(Core::ISavable& source) {
    Remember(source);
    if (DataIsEmpty()) Read();
    for (const SavedField& field : source.GetSavedFields()) {
        const std::string& key = field.attribute.Key();
        if (!HasKey(key)) SetValue(key, field.read(source));
    }
}

void SaveSystem::LoadInto(Core::ISavable& target) {
    Remember(target);
    if (isFirstRun) return;
    if (DataIsEmpty()) {
        if (&target != static_cast<Core::ISavable*>(this))
            engine::Log::Warning("Loading error: Save data is null, trying to read from disk.");
        Read();
    }
    if (DataIsEmpty()) return engine::Log::Warning("Loading error: Save data is empty, nothing to load.");
    for (const SavedField& field : target.GetSavedFields()) {
        auto found = saveData->find(field.attribute.Key());
        if (found == saveData->end()) continue;
        std::string error;
        // A value of the wrong kind costs that field only; it keeps what it has.
        if (!field.write(target, found->second, error))
            engine::Log::Warning("Loading error: saved value of '" + field.attribute.Key() +
                                 "' does not fit its field (" + error + "); the field keeps its value.");
    }
    target.PostLoad();
}

void SaveSystem::SaveFrom(Core::ISavable& source) {
    Remember(source);
    source.PreSave();
    for (const SavedField& field : source.GetSavedFields())
        SetValue(field.attribute.Key(), field.read(source));
}

void SaveSystem::SaveAll() {
    // Copied: a PreSave may bring up another system, which joins the list. Systems destroyed since
    // they joined have nothing left to save.
    auto savables = Savables();
    for (auto& savable : savables)
        if (savable) Save(savable.Get());
}

void SaveSystem::LoadAll() {
    auto savables = Savables();
    for (auto& savable : savables)
        if (savable) Load(savable.Get());
}

void SaveSystem::Read() {
    saveData.emplace();
    fileUnreadable = false;
    const SaveFormat format = DataFormat();
    if (HasSave()) {
        std::string error;
        engine::ReadFailure failure = engine::ReadFailure::None;
        auto bytes = engine::ReadWholeFile(SaveFullPath(), &error, SaveCodec::kMaxBytes, &failure);
        std::optional<SaveData> data;
        if (bytes) data = SaveCodec::Deserialize(*bytes, format, error);
        if (data) {
            saveData = std::move(data);
            engine::Log::Info("Loading from local...");
        } else {
            engine::Log::Warning("Reading error: " + error);
            // Not read is not corrupt: the file may hold a good save this process may not open
            // (permissions, a folder in the way). It is kept as it is.
            fileUnreadable =
                failure == engine::ReadFailure::CannotRead || failure == engine::ReadFailure::NotAFile;
            if (fileUnreadable)
                engine::Log::Warning("The save file '" + SaveFullPath().string() +
                                     "' could not be read; it is kept and will not be overwritten.");
        }
    }
    if (DataIsEmpty() && HasBackup()) {
        const std::string text = engine::Engine::Current().GetPreferences().GetString(SavePrefsBackupKey());
        auto bytes = Base64::Decode(text);
        std::string error = "the backup is not valid Base64";
        std::optional<SaveData> data;
        if (bytes) data = SaveCodec::Deserialize(*bytes, format, error);
        if (data) {
            saveData = std::move(data);
            engine::Log::Warning("Loading from the preferences backup '" + SavePrefsBackupKey() + "'...");
        } else {
            engine::Log::Warning("Reading error: backup '" + SavePrefsBackupKey() + "': " + error);
        }
    }
    if (DataIsEmpty()) {
        // A first run is normal, not a fault; it is told once even though reads repeat while the
        // save data is still empty.
        if (!isFirstRun) engine::Log::Info("First run...");
        isFirstRun = true;
        saveData.emplace();
    }
}

bool SaveSystem::IsRegistered() const {
    return Core::Tolvar::FindSystem<SaveSystem>() == this;
}

void SaveSystem::Write() {
    // A second save system never read the file: what it holds is not the save, and writing it would
    // drop every key it does not know (currencies, fields of systems that no longer exist).
    if (!IsRegistered())
        return engine::Log::Warning("Writing error: this save system is not the registered one; only that one "
                                    "writes the save file.");
    const std::string bytes = SaveCodec::Serialize(saveData ? *saveData : SaveData{}, DataFormat());
    std::string error;
    if (fileUnreadable)
        engine::Log::Warning("Writing error: '" + SaveFullPath().string() +
                             "' could not be read, so it is kept as it is; the save goes to the backup only.");
    else if (engine::WriteFileIfChanged(SaveFullPath(), bytes, &error))
        engine::Log::Info("Saving data to local...");
    else
        engine::Log::Warning("Writing error: " + error);
    engine::Engine::Current().GetPreferences().SetString(SavePrefsBackupKey(), Base64::Encode(bytes));
}

void SaveSystem::OnApplicationPause(bool paused) {
    // Only the registered save system answers: a second one would save and reload every system
    // with data it never read.
    if (!IsRegistered()) return;
    if (paused) {
        SaveAll();
        Write();
        engine::Engine::Current().GetPreferences().Save();
    } else {
        Read();
        LoadAll();
    }
}

std::filesystem::path SaveSystem::SavePath() {
    return engine::Application::Get().PersistentDataPath();
}
std::filesystem::path SaveSystem::SaveFullPath() {
    return SavePath() / SaveFileNameWithExtention();
}
std::string SaveSystem::SavePrefsBackupKey() {
    return engine::Application::Get().ProductName() + "_BACKUP";
}
SaveFormat SaveSystem::DataFormat() {
    auto* app = Core::Tolvar::GetSystem<App::AppSystem>();
    return app ? app->SaveDataFormat() : SaveFormat::JSON;
}

bool SaveSystem::HasSave() {
    std::error_code ignored;
    return std::filesystem::exists(SaveFullPath(), ignored);
}
bool SaveSystem::HasBackup() {
    return engine::Engine::Current().GetPreferences().HasKey(SavePrefsBackupKey());
}

void SaveSystem::DeleteSave() {
    if (!HasSave()) return;
    std::error_code error;
    std::filesystem::remove(SaveFullPath(), error);
    if (error) engine::Log::Warning("Deleting error: " + SaveFullPath().string() + " - " + error.message());
    if (!HasSave()) engine::Log::Warning("Save deleted successfully: " + SaveFullPath().string());
}

void SaveSystem::DeleteBackup() {
    if (!HasBackup()) return;
    auto& preferences = engine::Engine::Current().GetPreferences();
    preferences.DeleteKey(SavePrefsBackupKey());
    preferences.Save();
    if (!HasBackup()) engine::Log::Warning("Backup deleted successfully: " + SavePrefsBackupKey());
}

}  // namespace TolvarGames::Save
