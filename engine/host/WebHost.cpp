#include "engine/host/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RumbleHapticsBackend.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/SafeArea.h"

namespace engine {

// On the first touch (a touch, not a mouse click: desktop players keep their window), the page asks
// for fullscreen and then for a portrait lock. Browsers that refuse either, or have neither, keep
// the page as it is, quietly.
EM_JS(void, AskForFullscreenOnFirstTouch, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    var lockPortrait = function() {
        try {
            if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function() {});
        } catch (refused) {
        }
    };
    var onFirstTouch = function() {
        canvas.removeEventListener("touchend", onFirstTouch);
        var root = document.documentElement;
        var request = root.requestFullscreen || root.webkitRequestFullscreen;
        var already = document.fullscreenElement || document.webkitFullscreenElement ||
                      matchMedia("(display-mode: fullscreen)").matches;
        if (!request || already) {
            lockPortrait();
            return;
        }
        try {
            var asked = request.call(root, {navigationUI: "hide"});
            if (asked && asked.then) asked.then(lockPortrait, function() {});
        } catch (refused) {
        }
    };
    canvas.addEventListener("touchend", onFirstTouch);
});

// Module.screenWakeLock holds the browser's Screen Wake Lock while it is wanted and the page is
// visible. The browser lets go of it when the page turns hidden; it is asked for again when the
// page comes back. A refusal (no support, no permission) leaves the screen to dim as usual.
EM_JS(void, InstallScreenWakeLock, (), {
    var lock = {wanted: false, sentinel: null, asking: false};
    lock.update = function() {
        var want = lock.wanted && document.visibilityState === "visible";
        if (want && !lock.sentinel && !lock.asking && navigator.wakeLock) {
            lock.asking = true;
            navigator.wakeLock.request("screen").then(function(sentinel) {
                lock.asking = false;
                lock.sentinel = sentinel;
                sentinel.addEventListener("release", function() {
                    if (lock.sentinel === sentinel) lock.sentinel = null;
                });
                lock.update();  // no longer wanted meanwhile: let go at once
            }, function(refused) {
                lock.asking = false;
                console.log("The screen may dim during play: " + refused.message);
            });
        } else if (!want && lock.sentinel) {
            var sentinel = lock.sentinel;
            lock.sentinel = null;
            sentinel.release().catch(function() {});
        }
    };
    document.addEventListener("visibilitychange", lock.update);
    Module.screenWakeLock = lock;
});

EM_JS(void, SetScreenWakeLockWanted, (int wanted), {
    if (!Module.screenWakeLock) return;
    Module.screenWakeLock.wanted = wanted != 0;
    Module.screenWakeLock.update();
});

// What the safe area is made from, in CSS pixels: the page's insets (top, right, bottom, left), the
// canvas's rectangle in the viewport (left, top, width, height) and the viewport's size.
EM_JS(void, ReadSafeAreaPage, (const char* selector, double* out), {
    var insets = Module.safeAreaInsets || {};
    var canvas = document.querySelector(UTF8ToString(selector));
    var rect = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
    var values = [insets.top || 0, insets.right || 0, insets.bottom || 0, insets.left || 0, rect.left, rect.top,
                  rect.width, rect.height, document.documentElement.clientWidth, document.documentElement.clientHeight];
    HEAPF64.set(values, out >> 3);
});

struct WebHost::Impl {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<GlRenderer> renderer;
    double cssWidth = 0, cssHeight = 0;
    int bufferWidth = 0, bufferHeight = 0;
    double lastFrameMs = 0;
    // The safe area last handed to the engine; none while the whole canvas is safe.
    std::optional<Vec4> safeRect;
};

namespace {

// The browser event can list fingers that did not change, so those are skipped. A cancelled touch
// takes the last branch and counts as a release, so the pointer does not stay down.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
    auto& host = *static_cast<WebHost*>(user);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const Vec2 point(static_cast<float>(touch.targetX), static_cast<float>(touch.targetY));
        const int finger = static_cast<int>(touch.identifier & 0x3fffffff);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            host.PointerDown(finger, point);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            host.PointerMove(finger, point);
        else
            host.PointerUp(finger, point);
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

// The mouse goes by finger id -1, which a touch cannot have, since touch ids are masked to zero or
// more. Buttons other than the left are left to the browser.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
    auto& host = *static_cast<WebHost*>(user);
    const Vec2 point(static_cast<float>(event->targetX), static_cast<float>(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (event->button != 0) return EM_FALSE;
        host.PointerDown(-1, point);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        host.PointerMove(-1, point);
    } else {
        if (event->button != 0) return EM_FALSE;
        host.PointerUp(-1, point);
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<WebHost*>(user)->SetPageHidden(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void*) {
    Log::Error("The WebGL context was lost; reload the page");
    return EM_FALSE;
}

}  // namespace

WebHost::WebHost(Engine& engine, std::string canvas)
    : engine_(engine), canvas_(std::move(canvas)), impl_(std::make_unique<Impl>()) {}

// Stops the loop first, since it calls Frame on this object. Then the hook goes before the
// renderer it draws with, and the renderer before its context.
WebHost::~WebHost() {
    emscripten_cancel_main_loop();
    if (hook_) engine_.RemoveFrameHook(hook_);
    impl_->renderer.reset();
    if (impl_->context) emscripten_webgl_destroy_context(impl_->context);
}

bool WebHost::Open(std::string* error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The renderer draws straight into the canvas, which needs depth but no stencil, and no
    // multisampling (the desktop window has none either).
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    impl_->context = emscripten_webgl_create_context(canvas_.c_str(), &attributes);
    if (impl_->context <= 0) {
        if (error) *error = "this browser cannot give the canvas " + canvas_ + " a WebGL 2 context";
        impl_->context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(impl_->context);
    try {
        impl_->renderer = std::make_unique<GlRenderer>(engine_);
    } catch (const std::exception& problem) {
        if (error) *error = problem.what();
        return false;
    }
    // The speakers, as on the desktop; without them the game plays on silently. Browsers hold a
    // page's sound until the player touches it: emscripten's OpenAL resumes its audio context on
    // the first touch, click or key on the page or the canvas.
    std::string audioError;
    if (!engine_.Service<Audio>().OpenDevice(&audioError)) Log::Warning("No sound: " + audioError);
    UpdateCanvasSize();
    UpdateSafeArea();
    hook_ = engine_.AddFrameHook(FramePhase::Render, [this] {
        impl_->renderer->Render(impl_->bufferWidth, impl_->bufferHeight);
        ++framesShown_;
    });
    const char* target = canvas_.c_str();
    emscripten_set_touchstart_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(target, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(target, this, EM_FALSE, OnMouse);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_webglcontextlost_callback(target, this, EM_FALSE, OnContextLost);
    AskForFullscreenOnFirstTouch(target);
    InstallScreenWakeLock();
    // Phones whose browser has the Vibration API buzz for the haptic patterns; it knows durations
    // only, so a pattern's strength is left out.
    if (EM_ASM_INT({ return typeof navigator.vibrate === "function" ? 1 : 0; })) {
        engine_.Service<Haptics>().SetBackend(std::make_unique<RumbleHapticsBackend>([](const Rumble& rumble) {
            const int ms = std::max(1, static_cast<int>(std::lround(rumble.seconds * 1000)));
            // Browsers refuse (and complain) until the player has touched the page.
            return EM_ASM_INT(
                       {
                           if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
                           return navigator.vibrate($0) ? 1 : 0;
                       },
                       ms) != 0;
        }));
    }
    return true;
}

// Returns at once, as the last argument does not simulate an endless loop, so the host must stay
// alive after the caller has returned.
void WebHost::Start() {
    impl_->lastFrameMs = emscripten_get_now();
    // 0 frames per second: the browser's animation frames (its refresh rate, paused while hidden).
    emscripten_set_main_loop_arg([](void* host) { static_cast<WebHost*>(host)->Frame(); }, this, 0, EM_FALSE);
}

void WebHost::Frame() {
    const double now = emscripten_get_now();
    // A long stall (a hidden tab, a debugger) counts as one slow frame, not a jump.
    double seconds = std::min((now - impl_->lastFrameMs) / 1000.0, 0.1);
    // The first frame has no earlier one to measure from, and two calls may read the same clock
    // value; both get 1/60 second so that time moves on.
    if (framesShown_ == 0 || seconds <= 0) seconds = 1.0 / 60.0;
    impl_->lastFrameMs = now;
    Step(seconds);
}

void WebHost::Step(double seconds) {
    UpdateCanvasSize();
    UpdateSafeArea();
    engine_.RunFrame(seconds, seconds);
}

void WebHost::UpdateCanvasSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    // The canvas has up to two buffer pixels per CSS pixel, and the 3D view up to one and a half:
    // the text stays sharp on a phone at a ratio of 2 or 3, while the scene does not cost four or
    // nine times the pixels of a ratio of 1 (it is drawn at a share of the buffer and scaled up).
    constexpr double kMostBufferPixels = 2, kMostScenePixels = 1.5;
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMostBufferPixels);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    impl_->cssWidth = cssWidth;
    impl_->cssHeight = cssHeight;
    if (width == impl_->bufferWidth && height == impl_->bufferHeight) return;
    impl_->bufferWidth = width;
    impl_->bufferHeight = height;
    emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
    engine_.GetApplication().SetScreenSize(width, height);
    if (impl_->renderer) impl_->renderer->SetRenderScale(static_cast<float>(std::min(1.0, kMostScenePixels / ratio)));
}

void WebHost::UpdateSafeArea() {
    double page[10] = {};
    ReadSafeAreaPage(canvas_.c_str(), page);
    const Vec4 insets(page[0], page[1], page[2], page[3]);
    const Vec4 canvas(page[4], page[5], page[6], page[7]);
    const Vec2 buffer(impl_->bufferWidth, impl_->bufferHeight);
    const Vec4 safe = SafeRect(insets, canvas, Vec2(page[8], page[9]), buffer);
    std::optional<Vec4> wanted;
    if (safe != Vec4(0, 0, buffer.x, buffer.y)) wanted = safe;
    if (wanted == impl_->safeRect) return;
    impl_->safeRect = wanted;
    if (wanted)
        engine_.Service<SafeArea>().Set(*wanted);
    else
        engine_.Service<SafeArea>().Reset();
}

Vec4 WebHost::SafeRect(Vec4 insets, Vec4 canvas, Vec2 viewport, Vec2 bufferSize) {
    const float width = canvas.z, height = canvas.w;
    if (width <= 0 || height <= 0) return Vec4(0, 0, bufferSize.x, bufferSize.y);
    // How far each inset reaches into the canvas, which need not fill the viewport.
    const float top = std::clamp(insets.x - canvas.y, 0.0f, height);
    const float right = std::clamp(canvas.x + width - (viewport.x - insets.y), 0.0f, width);
    const float bottom = std::clamp(canvas.y + height - (viewport.y - insets.z), 0.0f, height);
    const float left = std::clamp(insets.w - canvas.x, 0.0f, width);
    if (left + right >= width || top + bottom >= height) return Vec4(0, 0, bufferSize.x, bufferSize.y);
    const float sx = bufferSize.x / width, sy = bufferSize.y / height;
    return Vec4(std::round(left * sx), std::round(bottom * sy), std::round((width - left - right) * sx),
                std::round((height - top - bottom) * sy));
}

void WebHost::KeepScreenOn(bool on) {
    if (on == keepScreenOn_) return;
    keepScreenOn_ = on;
    SetScreenWakeLockWanted(on ? 1 : 0);
}

// With CSS size 360x640 and buffer 1080x1920, (120, 160) scales by 3 and flips to (360, 1920 -
// 480) = (360, 1440). An empty CSS size gives a scale of 1.
Vec2 WebHost::CssToPixels(Vec2 point, Vec2 cssSize, Vec2 bufferSize) {
    const float sx = cssSize.x > 0 ? bufferSize.x / cssSize.x : 1;
    const float sy = cssSize.y > 0 ? bufferSize.y / cssSize.y : 1;
    return Vec2(point.x * sx, bufferSize.y - point.y * sy);
}

// Sends only changes, so repeated visibility events do not pause or resume the game twice.
void WebHost::SetPageHidden(bool hidden) {
    if (hidden == paused_) return;
    paused_ = hidden;
    engine_.SendApplicationPause(hidden);
}

// Takes the pointer for this finger until its own release. The engine sees id 0 whichever finger
// or mouse it is, as there is just one pointer at a time.
void WebHost::PointerDown(int finger, Vec2 cssPoint) {
    if (pointerDown_) return;  // a second finger, or a second button: the first one steers
    pointerDown_ = true;
    pointerFinger_ = finger;
    ++pointerEvents_;
    engine_.GetInput().Queue(PointerEvent{PointerEvent::Kind::Down, 0,
                                          CssToPixels(cssPoint, Vec2(impl_->cssWidth, impl_->cssHeight),
                                                      Vec2(impl_->bufferWidth, impl_->bufferHeight))});
}

void WebHost::PointerMove(int finger, Vec2 cssPoint) {
    // Drops hovering mouse moves, as well as moves of fingers that did not get the pointer.
    if (!pointerDown_ || finger != pointerFinger_) return;
    ++pointerEvents_;
    engine_.GetInput().Queue(PointerEvent{PointerEvent::Kind::Move, 0,
                                          CssToPixels(cssPoint, Vec2(impl_->cssWidth, impl_->cssHeight),
                                                      Vec2(impl_->bufferWidth, impl_->bufferHeight))});
}

// Only the finger that pressed can release. Another finger still on the canvas does not take over;
// it has to press again.
void WebHost::PointerUp(int finger, Vec2 cssPoint) {
    if (!pointerDown_ || finger != pointerFinger_) return;
    pointerDown_ = false;
    ++pointerEvents_;
    engine_.GetInput().Queue(PointerEvent{PointerEvent::Kind::Up, 0,
                                          CssToPixels(cssPoint, Vec2(impl_->cssWidth, impl_->cssHeight),
                                                      Vec2(impl_->bufferWidth, impl_->bufferHeight))});
}

// Null until Open has made the renderer, which stays owned by the host.
Renderer* WebHost::GetRenderer() const {
    return impl_->renderer.get();
}

}  // namespace engine
