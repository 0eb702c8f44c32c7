#include "app/GameHosts.h"

#include <cstdio>

#include "engine/audio/AudioCapture.h"
#include "engine/core/Engine.h"
#ifndef __EMSCRIPTEN__
#include "engine/host/DesktopHost.h"
#endif
#include "engine/ui/SafeArea.h"

namespace puffrun {

namespace {
// The screen the first recorded frame had, if the replay has one.
const std::pair<int, int>* RecordedScreen(const Recording* replay) {
    if (!replay || replay->frames.empty() || !replay->frames.front().screen) return nullptr;
    return &*replay->frames.front().screen;
}
}  // namespace

GameHosts::GameHosts(engine::Engine& engine) : engine_(engine) {}

GameHosts::~GameHosts() = default;

bool GameHosts::Open(const Options& options, const Recording* replay) {
    std::string error;
    // The capture takes the mix before the window could open the speakers.
    if (options.audioCapture) {
        capture_ = std::make_unique<engine::AudioCapture>(engine_);
        if (!capture_->Open(*options.audioCapture, &error)) {
            std::fprintf(stderr, "puffrun: cannot capture the sound: %s\n", error.c_str());
            return false;
        }
    }
    const std::pair<int, int>* recordedScreen = RecordedScreen(replay);
#ifdef __EMSCRIPTEN__
    // Compiled to WebAssembly this runs under node without a window; the browser's page has its own
    // entry point.
    if (!options.headless) {
        std::fprintf(stderr, "puffrun: this build has no window (use --headless)\n");
        return false;
    }
#else
    // The window goes first, so that the scene's canvases lay out for its real size.
    if (!options.headless) {
        desktop_ = std::make_unique<engine::DesktopHost>(engine_);
        engine::DesktopOptions window;
        window.width = options.width;
        window.height = options.height;
        window.renderScale = options.renderScale;
        window.dynamicRenderScale = options.dynamicRenderScale;
        // The game plays a replay at the recorded screen size; a window of that size shows all of it.
        if (recordedScreen) {
            window.width = recordedScreen->first;
            window.height = recordedScreen->second;
        }
        if (!desktop_->Open(window, &error)) {
            std::fprintf(stderr, "puffrun: cannot open the window: %s (try --headless)\n", error.c_str());
            return false;
        }
    }
#endif
    // The scene lays out for the screen the recorded run had from its first frame.
    if (recordedScreen) engine_.GetApplication().SetScreenSize(recordedScreen->first, recordedScreen->second);
    if (options.notch) engine_.Service<engine::SafeArea>().SimulateNotch(static_cast<float>(*options.notch), 0);
    return true;
}

engine::RunStats GameHosts::Run(const engine::RunLimits& limits, const volatile bool* stop, engine::FrameFeed* feed,
                                engine::FrameObserver* observer) {
#ifndef __EMSCRIPTEN__
    if (desktop_) {
        desktop_->SetFrameFeed(feed);
        desktop_->SetFrameObserver(observer);
        return desktop_->Run(limits, stop);
    }
#endif
    headless_ = std::make_unique<engine::HeadlessHost>(engine_);
    headless_->SetFrameFeed(feed);
    headless_->SetFrameObserver(observer);
    return headless_->Run(limits, stop);
}

bool GameHosts::End([[maybe_unused]] const Options& options) {
    std::string error;
    bool written = true;
#ifndef __EMSCRIPTEN__
    if (desktop_ && options.screenshot && !desktop_->SaveScreenshot(*options.screenshot, &error)) {
        std::fprintf(stderr, "puffrun: cannot save the screenshot: %s\n", error.c_str());
        written = false;
    }
    if (desktop_)
        desktop_->End();
    else
#endif
        headless_->End();
    if (capture_ && !capture_->Close(&error)) {
        std::fprintf(stderr, "puffrun: cannot write the sound capture: %s\n", error.c_str());
        written = false;
    }
    return written;
}

}  // namespace puffrun
