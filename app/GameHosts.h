#pragma once
// What a run of the game plays in: a window or none (headless), and the sound capture when asked
// for. Opened before the content starts up, so that the scene lays out for the real screen.
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Recording.h"
#include "engine/host/HeadlessHost.h"

namespace engine {
class AudioCapture;
class DesktopHost;
class Engine;
}  // namespace engine

namespace puffrun {

class GameHosts {
public:
    explicit GameHosts(engine::Engine& engine);
    ~GameHosts();
    GameHosts(const GameHosts&) = delete;
    GameHosts& operator=(const GameHosts&) = delete;

    // The capture, the window (unless headless) and the screen the scene lays out for; false with
    // the reason on stderr. A replay plays at the screen size it was recorded at.
    bool Open(const Options& options, const Recording* replay);
    // Frames until a limit, the game asks to quit, the window closes or `stop` turns true; with a
    // feed, each frame's time and input come from it. Either pointer may be null.
    engine::RunStats Run(const engine::RunLimits& limits, const volatile bool* stop, engine::FrameFeed* feed,
                         engine::FrameObserver* observer);
    // The screenshot asked for, the shut-down, the capture written; false (after all of them) when
    // one of the files could not be written, with the reason on stderr.
    bool End(const Options& options);

private:
    engine::Engine& engine_;
    std::unique_ptr<engine::AudioCapture> capture_;
#ifndef __EMSCRIPTEN__
    std::unique_ptr<engine::DesktopHost> desktop_;  // none for a headless run
#endif
    std::unique_ptr<engine::HeadlessHost> headless_;
};

}  // namespace puffrun
