#include "app/Game.h"

#include <csignal>
#include <cstdio>

#include "app/AutoplayPlayer.h"
#include "app/BuildId.h"
#include "app/ContentHash.h"
#include "app/ContentValidator.h"
#include "app/GameHosts.h"
#include "app/GameTypes.h"
#include "app/InputRecorder.h"
#include "app/InputReplay.h"
#include "app/LevelHotReload.h"
#include "app/LevelLoading.h"
#include "app/LevelResults.h"
#include "app/OutputPaths.h"
#include "app/PlayerRunRecorder.h"
#include "app/PrintableText.h"
#include "app/RunDataDirectory.h"
#include "app/RunReport.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/AtomicFile.h"
#include "engine/content/ContentError.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "flow/levels/LevelData.h"
#include "flow/levels/LevelSystem.h"
#include "flow/scenes/StartUpContent.h"
#include "framework/Tolvar.h"

namespace puffrun {

namespace {
volatile bool stopRequested = false;
void RequestStop(int) {
    stopRequested = true;
}

// What --level asks for: a level file (its content path or absolute path) or a catalogue id.
struct LevelChoice {
    std::optional<std::string> file;
    std::optional<std::string> id;
    std::string notAFile;  // why the value is no file, for the message when it is no id either
};

LevelChoice ChooseLevel(const Options& options, const std::filesystem::path& contentRoot) {
    LevelChoice choice;
    if (!options.level) return choice;
    choice.file = ResolveLevelPath(*options.level, contentRoot, &choice.notAFile);
    // A value that names a path is a file, found or not; anything else may be a catalogue id.
    const std::string& value = *options.level;
    const bool looksLikeFile = value.find('/') != std::string::npos || value.ends_with(".json");
    if (!choice.file && !value.empty() && !looksLikeFile) choice.id = value;
    return choice;
}

// Points the level system at the chosen level before its first load. False, with the reason on
// stderr, when the initial scene has no level system or no catalogue level has the id.
bool ApplyLevelChoice(const LevelChoice& choice, std::shared_ptr<TolvarGames::Levels::LevelData> file,
                      const std::string& scene) {
    auto* levels = TolvarGames::Core::Tolvar::FindSystem<TolvarGames::Levels::LevelSystem>();
    if (!levels) {
        std::fprintf(stderr, "puffrun: --level: the scene %s has no level system to play a level with\n",
                     scene.c_str());
        return false;
    }
    if (file) {
        PlayOnly(*levels, std::move(file));
        return true;
    }
    if (StartAt(*levels, *choice.id)) return true;
    const std::string catalogue = levels->GetAllLevels() ? levels->GetAllLevels()->Path() : "the catalogue";
    std::fprintf(stderr, "puffrun: %s, and no level of %s has that id\n", choice.notAFile.c_str(),
                 catalogue.c_str());
    return false;
}

RecordedOptions OptionsToRecord(const Options& options) {
    RecordedOptions recorded;
    recorded.headless = options.headless;
    recorded.scene = options.scene;
    recorded.level = options.level;
    recorded.levels = options.levels;
    recorded.notch = options.notch;
    recorded.width = options.width;
    recorded.height = options.height;
    if (options.autoplay)
        recorded.autoplay = options.neglect ? "neglect" : options.skip > 0 ? "skip:" + std::to_string(options.skip) : "play";
    return recorded;
}

// A replay plays the level, scene, result limit and window it was recorded with.
void ApplyRecordedOptions(const RecordedOptions& recorded, Options& options) {
    options.scene = recorded.scene;
    options.level = recorded.level;
    options.levels = recorded.levels;
    options.notch = recorded.notch;
    options.width = recorded.width;
    options.height = recorded.height;
}

// One line when the replay was made by another build or on other content: it still plays, but
// may play out differently.
void WarnOfDifferences(const std::string& file, const Recording& recording, const std::string& contentHash) {
    const bool otherBuild = recording.build != BuildId();
    const bool otherContent = recording.contentHash != contentHash;
    if (!otherBuild && !otherContent) return;
    std::string what;
    if (otherBuild) what = "another build (" + PrintableText(recording.build) + "; this is " + BuildId() + ")";
    if (otherContent)
        what += std::string(otherBuild ? " and " : "") + "other content (" + PrintableText(recording.contentHash) +
                "; this is " + contentHash + ")";
    std::fprintf(stderr, "puffrun: warning: %s was recorded on %s; it may play out differently\n", file.c_str(),
                 what.c_str());
}

// --- Options and replay ---

// A replay plays with the options it was recorded with. False, with the reason on stderr, when the
// recording cannot be read.
bool ReadReplay(Options& options, std::optional<Recording>& replay) {
    if (!options.replay) return true;
    std::string error;
    replay = Recording::Load(*options.replay, &error);
    if (!replay) {
        std::fprintf(stderr, "puffrun: --replay %s: %s\n", options.replay->c_str(), error.c_str());
        return false;
    }
    ApplyRecordedOptions(replay->options, options);
    return true;
}

// The level --level names; none, with the reason on stderr, when the value names neither a level
// file nor (possibly) a catalogue id.
std::optional<LevelChoice> ChooseValidLevel(const Options& options, const std::filesystem::path& contentRoot) {
    LevelChoice choice = ChooseLevel(options, contentRoot);
    if (options.level && !choice.file && !choice.id) {
        std::fprintf(stderr, "puffrun: %s\n", choice.notAFile.c_str());
        return std::nullopt;
    }
    return choice;
}

// --- Data and outputs ---

// The engine's settings and the run's saved data, set up from the options (a replay's starting
// data, a scratch copy, or the player's own). False, with the reason on stderr, when they cannot be.
bool PrepareRunData(const Options& options, const Recording* replay, RunDataDirectory& data,
                    engine::EngineConfig& config) {
    std::string error;
    if (options.contentDir) config.contentRoot = *options.contentDir;
    if (!data.Prepare(options, replay, &error)) {
        std::fprintf(stderr, "puffrun: cannot set up the run's saved data: %s\n", error.c_str());
        return false;
    }
    config.dataDirectory = data.Path();
    config.isEditor = options.dev;
    return true;
}

// The data directory exists and every file the run will write can be written, checked before
// anything plays. False, with the reason on stderr, when one cannot.
bool CheckOutputs(const Options& options, const RunDataDirectory& data, const engine::EngineConfig& config) {
    std::string error;
    if (!engine::EnsureDirectory(config.dataDirectory, &error)) {
        std::fprintf(stderr, "puffrun: cannot use the data directory: %s\n", error.c_str());
        return false;
    }
    if (!CheckOutputPaths(options, {data.Path(), data.PlayerPath()}, &error)) {
        std::fprintf(stderr, "puffrun: %s\n", error.c_str());
        return false;
    }
    return true;
}

// What a recording says it ran on (build, content, options, starting data), and what a replay is
// checked against; a replay made elsewhere is warned of.
Recording StartRecording(const Options& options, const std::optional<Recording>& replay,
                         const engine::EngineConfig& config) {
    Recording recording;
    if (options.record || replay) recording.contentHash = HashContentFolder(config.contentRoot);
    if (replay) WarnOfDifferences(*options.replay, *replay, recording.contentHash);
    if (options.record) {
        recording.build = BuildId();
        recording.options = OptionsToRecord(options);
        for (const std::string& name : RunDataDirectory::StartingDataFiles())
            if (auto bytes = engine::ReadWholeFile(config.dataDirectory / name, nullptr, Recording::kMaxDataFileBytes))
                recording.startingData[name] = std::move(*bytes);
    }
    return recording;
}

// --- Content start-up ---

// The project's settings, the initial scene (or --scene), the chosen level and what the first frame
// and the first level load, all read now: a broken file among them ends the run here (false, the
// reason on stderr) rather than leaving it waiting for a level that never comes. `startUpContent`
// holds what was read for the run, so that it is read once.
bool StartContent(engine::Engine& engine, const Options& options, const LevelChoice& choice,
                  std::vector<std::shared_ptr<engine::Asset>>& startUpContent) {
    try {
        engine.LoadProjectSettings();
        engine::PhysicsSettings::Load(engine.Content());  // checked now, though the world is made later
        std::string scene;
        if (options.scene) {
            scene = *options.scene;
        } else {
            const auto& scenes = engine.Scenes().BuildList();
            if (scenes.empty())
                throw engine::ContentError("project.json", "/scenes", "the build list names no scene");
            scene = scenes.front();
        }
        // A level file is read first, so that a bad one stops the run before anything starts up.
        std::shared_ptr<TolvarGames::Levels::LevelData> levelFile;
        if (choice.file) levelFile = LoadLevelFile(engine, *choice.file);
        // The initial scene brings the systems up; the scene system's first frame then loads the
        // permanent scenes and, at the end of that frame, the level system's current level.
        engine.Scenes().LoadScene(scene);
        if (options.level && !ApplyLevelChoice(choice, std::move(levelFile), scene)) return false;
        startUpContent = TolvarGames::Scenes::LoadStartUpContent(engine.Content());
    } catch (const engine::ContentError& contentError) {
        std::fprintf(stderr, "puffrun: bad content: %s\n", contentError.what());
        return false;
    }
    return true;
}

// --- The run ---

// What joins the frames of the run besides the game: the level results and the player's run for the
// report, autoplay, hot reload, the replay's input and the input recorder. They follow each level
// as it is loaded; they go before the engine does.
class GameSession {
public:
    GameSession(engine::Engine& engine, const Options& options, const std::optional<Recording>& replay,
                Recording recording)
        : engine_(engine), results_(engine, options.levels), recorder_(engine) {
        if (options.autoplay)
            autoplay_ = std::make_unique<AutoplayPlayer>(
                engine, options.neglect ? AutoplayMode::Neglect : options.skip > 0 ? AutoplayMode::Skip : AutoplayMode::Play,
                options.skip);
        if (options.dev) hotReload_ = std::make_unique<LevelHotReload>(engine);
        if (replay) feed_ = std::make_unique<InputReplay>(engine, *replay);
        if (options.record) inputRecorder_ = std::make_unique<InputRecorder>(engine, std::move(recording));
    }

    // Frames until the limits the options set, the game's own end or a stop signal.
    engine::RunStats Run(GameHosts& hosts, const Options& options) {
        std::signal(SIGINT, RequestStop);
        std::signal(SIGTERM, RequestStop);
        engine::RunLimits limits;
        if (options.frames) limits.frames = *options.frames;
        limits.seconds = options.seconds;
        return hosts.Run(limits, &stopRequested, feed_.get(), inputRecorder_.get());
    }

    // The run's report, taken before shut-down, while the game's state is still there to read.
    nlohmann::json Report(const engine::RunStats& stats) const {
        return BuildRunReport(engine_, stats, recorder_.HasPlayer() ? &recorder_ : nullptr, &results_);
    }

    // Writes the input recording, if one was asked for; false, with the reason on stderr, when it
    // cannot be written.
    bool SaveRecording(const Options& options) const {
        std::string error;
        if (inputRecorder_ &&
            !(CanWriteOutputFile(*options.record, &error) && inputRecorder_->GetRecording().Save(*options.record, &error))) {
            std::fprintf(stderr, "puffrun: cannot write the recording: %s\n", error.c_str());
            return false;
        }
        return true;
    }

private:
    engine::Engine& engine_;
    LevelResults results_;
    PlayerRunRecorder recorder_;
    std::unique_ptr<AutoplayPlayer> autoplay_;
    std::unique_ptr<LevelHotReload> hotReload_;
    std::unique_ptr<InputReplay> feed_;
    std::unique_ptr<InputRecorder> inputRecorder_;
};

// --- The ending ---

// The report, the shut-down and every file the run writes; the exit code: 2 when one of them could
// not be written (the report's failure ends it at once, as the last).
int EndRun(const engine::RunStats& stats, const GameSession& session, GameHosts& hosts, const Options& options) {
    nlohmann::json report = session.Report(stats);
    int code = 0;
    if (!hosts.End(options)) code = 2;
    if (!session.SaveRecording(options)) code = 2;
    std::string error;
    if (options.report && !WriteRunReport(*options.report, report, &error)) {
        std::fprintf(stderr, "puffrun: cannot write the report: %s\n", error.c_str());
        return 2;
    }
    return code;
}
}  // namespace

int RunGame(const Options& given) {
    Options options = given;
    engine::Log::SetFilter(options.logLevel);
    RegisterGameTypes();

    std::optional<Recording> replay;
    if (!ReadReplay(options, replay)) return 2;

    engine::EngineConfig config;
    RunDataDirectory data;
    if (!PrepareRunData(options, replay ? &*replay : nullptr, data, config)) return 2;
    if (options.validate) {
        engine::Engine engine(config);
        return ValidateContent(engine);
    }
    if (!CheckOutputs(options, data, config)) return 2;
    Recording recording = StartRecording(options, replay, config);
    const std::optional<LevelChoice> choice = ChooseValidLevel(options, config.contentRoot);
    if (!choice) return 2;

    engine::Engine engine(config);
    GameHosts hosts(engine);
    if (!hosts.Open(options, replay ? &*replay : nullptr)) return 2;

    std::vector<std::shared_ptr<engine::Asset>> startUpContent;  // held for the run: read once
    if (!StartContent(engine, options, *choice, startUpContent)) return 2;

    GameSession session(engine, options, replay, std::move(recording));
    const engine::RunStats stats = session.Run(hosts, options);
    return EndRun(stats, session, hosts, options);
}

}  // namespace puffrun
