#pragma once
// Runs the engine in an SDL window with an OpenGL 3.3 context (vsync) and the GL renderer, on the
// clock. Portrait 540x960 by default, resizable, high-DPI aware; F11 toggles fullscreen. The left
// mouse button and touch fingers are the finger (pointer events in drawable pixels, y up).
// Escape, losing focus or minimising send the pause notification; coming back (or Escape again)
// clears it. Ending, by closing the window, a termination signal or a limit, sends the pause
// notification first and then shuts the engine down, as a phone does with an app it ends.
// With SDL_VIDEODRIVER=offscreen it runs without a display.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/host/FrameFeed.h"
#include "engine/host/HeadlessHost.h"

namespace engine {

class Renderer;

// What the window tells the host, apart from pointer input (named so that the rules can be tested
// without a window).
enum class WindowSignal { FocusLost, FocusGained, Minimised, Restored, EscapePressed, CloseRequested };

struct DesktopOptions {
    int width = 540;
    int height = 960;
    std::string title = "PuffRun";
    bool vsync = true;
    // The 3D view drawn at this share of the window's size (0.5..1) and scaled up, the UI at the
    // full size; with dynamicRenderScale chosen instead from the frames' draw times against the
    // display's refresh.
    float renderScale = 1;
    bool dynamicRenderScale = false;
};

class DesktopHost {
public:
    explicit DesktopHost(Engine& engine);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the window and the renderer; false with the reason in `error`.
    bool Open(const DesktopOptions& options, std::string* error);
    // Runs frames until a limit, the game asks to quit, the window closes or `stop` turns true.
    RunStats Run(const RunLimits& limits, const volatile bool* stop = nullptr);
    // One frame of `seconds`, with the window's events handled first.
    void Step(double seconds);
    // Pause notification, then shut-down.
    void End();

    // Applies one window signal: pausing, resuming, ending the run.
    void Handle(WindowSignal signal);
    bool Paused() const { return paused_; }
    // A point in window coordinates (y down) to drawable pixels (y up), for high-DPI windows
    // whose drawable is larger than the window.
    static Vec2 WindowToPixels(Vec2 point, Vec2 windowSize, Vec2 drawableSize);

    Renderer* GetRenderer() const;
    bool SaveScreenshot(const std::string& file, std::string* error) const;
    bool CloseRequested() const { return closeRequested_; }

    // With a feed, Run takes each frame's time and input from it rather than the clock and the
    // mouse and fingers, which are ignored then, as are the window's pause signals and its size
    // (the game keeps the screen size the feed gives; the window only draws); the run ends when the
    // feed has no frame left. The observer hears every pause notification sent and every frame run.
    void SetFrameFeed(FrameFeed* feed) { feed_ = feed; }
    void SetFrameObserver(FrameObserver* observer) { observer_ = observer; }

private:
    void RunFrame(const FrameTime& time);
    void PollEvents();
    void SetPaused(bool paused);
    void AttachController(int deviceIndex);
    void DetachController();
    void UpdateScreenSize();

    Engine& engine_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int hook_ = 0;
    bool closeRequested_ = false;
    bool paused_ = false;
    bool minimised_ = false;
    bool mouseDown_ = false;
    bool ended_ = false;
    FrameFeed* feed_ = nullptr;
    FrameObserver* observer_ = nullptr;
};

}  // namespace engine
