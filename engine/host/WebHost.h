#pragma once
// Runs the engine in a browser page (the WebAssembly build): a WebGL 2 context on the page's canvas
// and the GL renderer in its OpenGL ES path, one frame per animation frame of the browser
// (emscripten_set_main_loop), on the clock, with the engine's own fixed physics step. The canvas's
// drawing buffer follows its size on the page times the device pixel ratio, checked every frame.
// The first finger on the canvas, or the left mouse button, is the finger (pointer events in
// drawing-buffer pixels, y up); further fingers are ignored until the first one lifts. The page
// turning hidden (the phone switching app, the tab going to the background, the page unloading)
// sends the pause notification; turning visible clears it. Haptic patterns play through the
// browser's Vibration API where it has one. The page's safe-area insets (Module.safeAreaInsets, in
// CSS pixels from the edges of the viewport, kept by the page) become the engine's safe area, read
// every frame so that a rotation or a resize moves it. The first touch asks for fullscreen and a
// portrait lock, where the browser allows them; the Screen Wake Lock keeps the screen on while
// asked to (KeepScreenOn) and the page is visible.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Renderer;

class WebHost {
public:
    // `canvas` is the CSS selector of the page's canvas.
    explicit WebHost(Engine& engine, std::string canvas = "#canvas");
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Creates the WebGL 2 context and the renderer and listens to the page; false with the reason
    // in `error`.
    bool Open(std::string* error);
    // Hands the frames to the browser: returns at once, and the browser calls Step from then on.
    void Start();
    // One frame of `seconds`.
    void Step(double seconds);

    // The page turned hidden (true) or visible again (false).
    void SetPageHidden(bool hidden);
    bool Paused() const { return paused_; }
    // A point on the canvas in CSS pixels (y down) to drawing-buffer pixels (y up).
    static Vec2 CssToPixels(Vec2 point, Vec2 cssSize, Vec2 bufferSize);
    // The part of the canvas that the viewport's insets (CSS pixels: top, right, bottom, left) leave
    // clear, in drawing-buffer pixels (x, y from the bottom-left, width, height). `canvas` is the
    // canvas's rectangle in the viewport (left, top, width, height in CSS pixels).
    static Vec4 SafeRect(Vec4 insets, Vec4 canvas, Vec2 viewport, Vec2 bufferSize);

    // Whether the screen should stay on (a level runs); held only while the page is visible too.
    void KeepScreenOn(bool on);

    Renderer* GetRenderer() const;
    uint64_t FramesShown() const { return framesShown_; }
    // Pointer events handed to the engine so far (the page's own checks read it).
    uint64_t PointerEventsQueued() const { return pointerEvents_; }

    // Pointer input from the page, in CSS pixels on the canvas; `finger` is the touch identifier,
    // or -1 for the mouse.
    void PointerDown(int finger, Vec2 cssPoint);
    void PointerMove(int finger, Vec2 cssPoint);
    void PointerUp(int finger, Vec2 cssPoint);

private:
    void UpdateCanvasSize();
    void UpdateSafeArea();
    void Frame();

    Engine& engine_;
    std::string canvas_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int hook_ = 0;
    bool paused_ = false;
    bool keepScreenOn_ = false;
    // The finger that steers, while one is down: -1 the mouse, else a touch identifier.
    bool pointerDown_ = false;
    int pointerFinger_ = 0;
    uint64_t framesShown_ = 0;
    uint64_t pointerEvents_ = 0;
};

}  // namespace engine
