#include "app/LevelHotReload.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "app/LevelLoading.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "flow/levels/AllLevels.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelSystem.h"
#include "framework/Tolvar.h"
#include "framework/events/EventManager.h"

namespace puffrun {

using TolvarGames::Events::EventManager;
using TolvarGames::Levels::LevelData;
using TolvarGames::Levels::LevelSystem;

namespace {
// The file a level is read from: its level asset, or the template a level made in code plays.
std::string SourceOf(const TolvarGames::Levels::ILevel* level) {
    const auto* data = dynamic_cast<const LevelData*>(level);
    if (!data) return {};
    if (!data->Path().empty()) return data->Path();
    return data->LevelPrefabPath();
}
}  // namespace

LevelHotReload::LevelHotReload(engine::Engine& engine) : engine_(engine) {
    EventManager::RegisterHandler<&LevelHotReload::OnLevelLoaded>(this);
    EventManager::RegisterHandler<&LevelHotReload::OnLevelUnloaded>(this);
    hook_ = engine_.AddFrameHook(engine::FramePhase::FrameStart, [this] { Poll(); });
}

LevelHotReload::~LevelHotReload() {
    // The hook and both handlers hold this object's address, so none may stay registered after it
    // is gone.
    engine_.RemoveFrameHook(hook_);
    EventManager::UnregisterHandler<&LevelHotReload::OnLevelLoaded>(this);
    EventManager::UnregisterHandler<&LevelHotReload::OnLevelUnloaded>(this);
}

void LevelHotReload::OnLevelLoaded(const TolvarGames::Events::LevelLoadedEvent& event) {
    const std::string source = SourceOf(event.LevelData());
    if (source.empty()) {
        inPlace_ = false;
        return;
    }
    // A restart of ours stamped the files when it read them, so a save since then is still seen.
    if (!restarting_ || source != source_) files_ = Snapshot(source);
    if (source != source_)
        engine::Log::Info("Watching the " + std::to_string(files_.size()) + " files of " + source +
                          " for changes");
    source_ = source;
    restarting_ = false;
    inPlace_ = true;
}

void LevelHotReload::OnLevelUnloaded(const TolvarGames::Events::LevelUnloadedEvent&) {
    // Only the watch stops; source_ and files_ stay, because OnLevelLoaded compares against them
    // after a restart.
    inPlace_ = false;
}

std::vector<std::string> LevelHotReload::WatchedFiles() const {
    std::vector<std::string> paths;
    if (!inPlace_) return paths;
    for (const Stamp& file : files_) paths.push_back(file.path);
    return paths;
}

LevelHotReload::Stamp LevelHotReload::StampOf(const std::string& path) const {
    Stamp stamp{path};
    struct stat info {};
    // When stat fails the stamp keeps its initial values, so a file that disappears normally
    // counts as changed, and again when it returns.
    if (::stat(engine_.Content().FullPath(path).c_str(), &info) != 0) return stamp;
    // Whole nanoseconds, widened to 64 bits before multiplying: 5 s and 20 ns give 5000000020.
    stamp.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.size = static_cast<int64_t>(info.st_size);
    return stamp;
}

std::vector<LevelHotReload::Stamp> LevelHotReload::Snapshot(const std::string& source) const {
    std::vector<std::string> paths{source};
    // The list grows while it is walked, hence the index. Skipping known paths ends reference
    // cycles: if A names B and C, and B names A, the result is A, B, C.
    for (size_t i = 0; i < paths.size(); ++i)
        for (const std::string& reference : engine_.Content().References(paths[i]))
            if (std::find(paths.begin(), paths.end(), reference) == paths.end()) paths.push_back(reference);
    std::vector<Stamp> stamps;
    for (const std::string& path : paths) stamps.push_back(StampOf(path));
    return stamps;
}

void LevelHotReload::Poll() {
    if (!inPlace_) return;
    std::vector<std::string> changed;
    for (const Stamp& file : files_) {
        const Stamp now = StampOf(file.path);
        if (now.modified != file.modified || now.size != file.size) changed.push_back(file.path);
    }
    // Reload runs after the loop because it can replace files_, which the loop is walking.
    if (!changed.empty()) Reload(changed);
}

bool LevelHotReload::Moved(const std::vector<Stamp>& stamps) const {
    for (const Stamp& file : stamps) {
        const Stamp now = StampOf(file.path);
        if (now.modified != file.modified || now.size != file.size) return true;
    }
    return false;
}

std::vector<LevelHotReload::Stamp> LevelHotReload::StampedBefore(const std::vector<Stamp>& before) const {
    std::vector<Stamp> stamps = Snapshot(source_);
    for (Stamp& file : stamps)
        for (const Stamp& old : before)
            if (old.path == file.path) file = old;
    return stamps;
}

void LevelHotReload::Reload(const std::vector<std::string>& changed) {
    // The files are stamped before they are read: a save that lands while they are read moves a
    // stamp, and the level is read again, rather than the stamp taken after the read hiding the save.
    std::vector<std::string> forget = changed;
    std::shared_ptr<LevelData> fresh;
    std::optional<std::string> problem;
    std::vector<Stamp> before;
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        for (const std::string& path : forget) engine_.Content().Forget(path);
        before = Snapshot(source_);
        fresh.reset();
        problem.reset();
        try {
            fresh = LoadLevelFile(engine_, source_);
        } catch (const engine::ContentError& error) {
            problem = error.what();
        }
        if (afterRead_) afterRead_();
        if (!Moved(before)) break;
        forget.clear();
        for (const Stamp& file : before)
            if (const Stamp now = StampOf(file.path); now.modified != file.modified || now.size != file.size)
                forget.push_back(file.path);
    }
    // Still moving after the last read: the stamps from before it make the next frame read again.
    if (problem) {
        if (!Moved(before))
            engine::Log::Error(*problem + " (the level in play stays until the file is saved again)");
        files_ = StampedBefore(before);  // one try per save
        return;
    }
    auto* levels = TolvarGames::Core::Tolvar::FindSystem<LevelSystem>();
    const TolvarGames::Levels::AllLevels* catalogue = levels ? levels->GetAllLevels() : nullptr;
    if (!catalogue) return;
    // The catalogue asset stays as it was read; the level system gets a copy with the new level.
    auto replaced = std::make_shared<TolvarGames::Levels::AllLevels>();
    replaced->Levels = catalogue->Levels;
    replaced->SetPath(catalogue->Path());
    int index = -1;
    for (size_t i = 0; i < replaced->Levels.size(); ++i) {
        // The level in play was read; entries not read yet are not it.
        if (!replaced->Levels[i].IsLoaded() || replaced->Levels[i].Get().get() != levels->CurrentLevel()) continue;
        replacedLevel_ = replaced->Levels[i].Get();
        replaced->Levels[i] = fresh;
        if (index < 0 || static_cast<int>(i) == levels->CurrentLevelNumber()) index = static_cast<int>(i);
    }
    if (index < 0) {
        engine::Log::Warning(
            source_ + " changed, but the level in play is not in the catalogue any more; not restarted");
        files_ = StampedBefore(before);
        return;
    }
    std::string names;
    for (const std::string& path : changed) names += (names.empty() ? "" : ", ") + path;
    engine::Log::Info(names + " changed: restarting the level " + fresh->ID());
    levels->allLeves = std::move(replaced);
    levels->SetLevelIndex(index);
    files_ = StampedBefore(before);
    restarting_ = true;
    inPlace_ = false;
    ++restarts_;
    levels->ConfigureAndLoadLevel();
}

}  // namespace puffrun
