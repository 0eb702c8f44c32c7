#include "app/Game.h"

#include <csignal>
#include <cstdio>

#include "app/AutoplayPlayer.h"
#include "app/BuildId.h"
#include "app/ContentHash.h"
#include "app/ContentValidator.h"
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
#include "engine/audio/AudioCapture.h"
#include "engine/content/ContentDatabase.h"
#include "engine/core/AtomicFile.h"
#include "engine/content/ContentError.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#ifndef __EMSCRIPTEN__
#include "engine/host/DesktopHost.h"
#endif
#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/SafeArea.h"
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
}  // namespace

int RunGame(const Options& given) {
    Options options = given;
    engine::Log::SetFilter(options.logLevel);
    RegisterGameTypes();
    std::string error;

    std::optional<Recording> replay;
    if (options.replay) {
        replay = Recording::Load(*options.replay, &error);
        if (!replay) {
            std::fprintf(stderr, "puffrun: --replay %s: %s\n", options.replay->c_str(), error.c_str());
            return 2;
        }
        ApplyRecordedOptions(replay->options, options);
    }

    engine::EngineConfig config;
    if (options.contentDir) config.contentRoot = *options.contentDir;
    RunDataDirectory data;
    if (!data.Prepare(options, replay ? &*replay : nullptr, &error)) {
        std::fprintf(stderr, "puffrun: cannot set up the run's saved data: %s\n", error.c_str());
        return 2;
    }
    config.dataDirectory = data.Path();
    config.isEditor = options.dev;
    if (options.validate) {
        engine::Engine engine(config);
        return ValidateContent(engine);
    }
    if (!engine::EnsureDirectory(config.dataDirectory, &error)) {
        std::fprintf(stderr, "puffrun: cannot use the data directory: %s\n", error.c_str());
        return 2;
    }

    if (!CheckOutputPaths(options, {data.Path(), data.PlayerPath()}, &error)) {
        std::fprintf(stderr, "puffrun: %s\n", error.c_str());
        return 2;
    }
    // What a recording says it ran on, and what a replay is checked against.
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

    const LevelChoice choice = ChooseLevel(options, config.contentRoot);
    if (options.level && !choice.file && !choice.id) {
        std::fprintf(stderr, "puffrun: %s\n", choice.notAFile.c_str());
        return 2;
    }

    engine::Engine engine(config);
    // The capture takes the mix before the window could open the speakers.
    std::unique_ptr<engine::AudioCapture> capture;
    if (options.audioCapture) {
        capture = std::make_unique<engine::AudioCapture>(engine);
        if (!capture->Open(*options.audioCapture, &error)) {
            std::fprintf(stderr, "puffrun: cannot capture the sound: %s\n", error.c_str());
            return 2;
        }
    }
#ifdef __EMSCRIPTEN__
    // Compiled to WebAssembly this runs under node without a window; the browser's page has its own
    // entry point.
    if (!options.headless) {
        std::fprintf(stderr, "puffrun: this build has no window (use --headless)\n");
        return 2;
    }
#else
    // The window goes first, so that the scene's canvases lay out for its real size.
    std::unique_ptr<engine::DesktopHost> desktop;
    if (!options.headless) {
        desktop = std::make_unique<engine::DesktopHost>(engine);
        engine::DesktopOptions window;
        window.width = options.width;
        window.height = options.height;
        window.renderScale = options.renderScale;
        window.dynamicRenderScale = options.dynamicRenderScale;
        // The game plays a replay at the recorded screen size; a window of that size shows all of it.
        if (replay && !replay->frames.empty() && replay->frames.front().screen) {
            window.width = replay->frames.front().screen->first;
            window.height = replay->frames.front().screen->second;
        }
        if (!desktop->Open(window, &error)) {
            std::fprintf(stderr, "puffrun: cannot open the window: %s (try --headless)\n", error.c_str());
            return 2;
        }
    }
#endif
    // The scene lays out for the screen the recorded run had from its first frame.
    if (replay && !replay->frames.empty() && replay->frames.front().screen)
        engine.GetApplication().SetScreenSize(replay->frames.front().screen->first,
                                              replay->frames.front().screen->second);
    if (options.notch)
        engine.Service<engine::SafeArea>().SimulateNotch(static_cast<float>(*options.notch), 0);

    std::vector<std::shared_ptr<engine::Asset>> startUpContent;  // held for the run: read once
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
        if (options.level && !ApplyLevelChoice(choice, std::move(levelFile), scene)) return 2;
        // What the first frame and the first level load, read now: a broken file among it ends the
        // run here rather than leaving it waiting for a level that never comes.
        startUpContent = TolvarGames::Scenes::LoadStartUpContent(engine.Content());
    } catch (const engine::ContentError& contentError) {
        std::fprintf(stderr, "puffrun: bad content: %s\n", contentError.what());
        return 2;
    }

    // They join the frame from here on and follow each level as it is loaded; they go before the
    // engine does.
    LevelResults results(engine, options.levels);
    PlayerRunRecorder recorder(engine);
    std::unique_ptr<AutoplayPlayer> autoplay;
    if (options.autoplay)
        autoplay = std::make_unique<AutoplayPlayer>(
            engine, options.neglect ? AutoplayMode::Neglect : options.skip > 0 ? AutoplayMode::Skip : AutoplayMode::Play,
            options.skip);
    std::unique_ptr<LevelHotReload> hotReload;
    if (options.dev) hotReload = std::make_unique<LevelHotReload>(engine);

    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    engine::RunLimits limits;
    if (options.frames) limits.frames = *options.frames;
    limits.seconds = options.seconds;
    engine::RunStats stats;
    std::unique_ptr<InputReplay> feed;
    if (replay) feed = std::make_unique<InputReplay>(engine, *replay);
    std::unique_ptr<InputRecorder> inputRecorder;
    if (options.record) inputRecorder = std::make_unique<InputRecorder>(engine, std::move(recording));
    std::unique_ptr<engine::HeadlessHost> headless;
#ifndef __EMSCRIPTEN__
    if (desktop) {
        desktop->SetFrameFeed(feed.get());
        desktop->SetFrameObserver(inputRecorder.get());
        stats = desktop->Run(limits, &stopRequested);
    } else
#endif
    {
        headless = std::make_unique<engine::HeadlessHost>(engine);
        headless->SetFrameFeed(feed.get());
        headless->SetFrameObserver(inputRecorder.get());
        stats = headless->Run(limits, &stopRequested);
    }

    // The report is taken before shut-down, while the game's state is still there to read.
    nlohmann::json report = BuildRunReport(engine, stats, recorder.HasPlayer() ? &recorder : nullptr, &results);
    int code = 0;
#ifndef __EMSCRIPTEN__
    if (desktop && options.screenshot && !desktop->SaveScreenshot(*options.screenshot, &error)) {
        std::fprintf(stderr, "puffrun: cannot save the screenshot: %s\n", error.c_str());
        code = 2;
    }
    if (desktop)
        desktop->End();
    else
#endif
        headless->End();
    if (capture && !capture->Close(&error)) {
        std::fprintf(stderr, "puffrun: cannot write the sound capture: %s\n", error.c_str());
        code = 2;
    }
    if (inputRecorder &&
        !(CanWriteOutputFile(*options.record, &error) && inputRecorder->GetRecording().Save(*options.record, &error))) {
        std::fprintf(stderr, "puffrun: cannot write the recording: %s\n", error.c_str());
        code = 2;
    }
    if (options.report && !WriteRunReport(*options.report, report, &error)) {
        std::fprintf(stderr, "puffrun: cannot write the report: %s\n", error.c_str());
        return 2;
    }
    return code;
}

}  // namespace puffrun
