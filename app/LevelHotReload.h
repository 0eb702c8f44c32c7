#pragma once
// `--dev`: the level in play restarts from its files when one of them is saved. Once a level is in
// place, the files it was read from (its level asset or its template, and every file those refer to,
// nested templates included) are checked once per frame by modification time and size. When one
// changed, the cached copies of it and of everything above it are dropped and the level is read
// again (the files are stamped before the read, and read once more when a stamp moved meanwhile): a good read replaces the level in the catalogue and restarts it through the level system's
// own load (under the loading cover, to the ready state); a bad one logs its one-line problem and
// the old level plays on until the next save.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/LevelEvents.h"

namespace engine {
class Engine;
}

namespace TolvarGames::Levels {
class BaseLevel;
}

namespace puffrun {

class LevelHotReload {
public:
    explicit LevelHotReload(engine::Engine& engine);
    ~LevelHotReload();
    LevelHotReload(const LevelHotReload&) = delete;
    LevelHotReload& operator=(const LevelHotReload&) = delete;

    // Looks at the watched files; the frame hook calls it at the start of every frame.
    void Poll();

    void OnLevelLoaded(const TolvarGames::Events::LevelLoadedEvent& event);
    void OnLevelUnloaded(const TolvarGames::Events::LevelUnloadedEvent& event);

    // The content paths watched now (empty while no level is in place).
    std::vector<std::string> WatchedFiles() const;
    int Restarts() const { return restarts_; }

    // Called just after each read of the level's files, before they are stamped again: a test saves
    // a file here to land a save while the level is read.
    void SetAfterRead(std::function<void()> afterRead) { afterRead_ = std::move(afterRead); }

private:
    struct Stamp {
        std::string path;
        int64_t modified = -1;  // nanoseconds; -1 when the file cannot be read
        int64_t size = -1;
    };
    // Reads in a row while the files keep changing under the read; then the next frame tries again.
    static constexpr int kReadAttempts = 3;

    Stamp StampOf(const std::string& path) const;
    // True when a file's stamp differs from `stamps`.
    bool Moved(const std::vector<Stamp>& stamps) const;
    // The files of the level as read now, each known one with its stamp from `before` the read.
    std::vector<Stamp> StampedBefore(const std::vector<Stamp>& before) const;
    // The level's file and everything it refers to, as they are on disk now.
    std::vector<Stamp> Snapshot(const std::string& source) const;
    void Reload(const std::vector<std::string>& changed);

    engine::Engine& engine_;
    int hook_ = 0;
    bool inPlace_ = false;
    bool restarting_ = false;  // a restart of ours is loading; its snapshot stands
    std::string source_;       // the file the level in place was read from
    std::vector<Stamp> files_;
    int restarts_ = 0;
    std::function<void()> afterRead_;
    // The level a restart replaced, kept alive: what heard of its load may still point at it.
    std::shared_ptr<TolvarGames::Levels::BaseLevel> replacedLevel_;
};

}  // namespace puffrun
