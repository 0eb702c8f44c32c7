/*
 * Opens an SDL window with an OpenGL context and drives the engine from it. Open builds everything
 * in order and ends by adding a Render-phase hook that draws and swaps. Run then loops: each pass
 * polls SDL, turns window events into signals for Handle and mouse or touch events into queued
 * pointer input, and runs one engine frame, in which the hook draws. Run reads the minimised and
 * close flags that Handle sets. A feed replaces the clock and pointer input and mutes the window's
 * pauses and size changes.
 */
#include "engine/host/DesktopHost.h"


#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/RumbleHapticsBackend.h"
#include "engine/host/SdlLibrary.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

namespace {
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's leak check at exit reads the thread-local storage of every library loaded in
// the process's life, and one unloaded since (the GL driver, when the last context goes) leaves a
// stale entry that it crashes on. Under the sanitizer the GL driver stays loaded to the end.
void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            // RTLD_NOLOAD only finds a library already in the process; with RTLD_NODELETE added, a
            // later dlclose leaves it mapped.
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif
}  // namespace

struct DesktopHost::Impl {
    const SdlLibrary* sdl = nullptr;  // loaded by Open
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    // Drawable sizes are in pixels, window sizes in SDL's window coordinates; they differ on
    // high-DPI displays, and UpdateScreenSize refreshes both pairs together.
    int drawableWidth = 0, drawableHeight = 0;
    int windowWidth = 0, windowHeight = 0;
    bool sdlStarted = false;
    // The first attached controller that can rumble plays the haptic patterns.
    SDL_GameController* controller = nullptr;
    // The instance id, which removal events carry; added events carry a device index instead. It
    // is -1 while no controller is held.
    SDL_JoystickID controllerId = -1;
};

DesktopHost::DesktopHost(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

// The hook goes first because it captures this host, and the renderer goes while its GL context
// still exists. If SDL never loaded, no handle is set and the null sdl pointer is not used.
DesktopHost::~DesktopHost() {
    const SdlLibrary* sdl = impl_->sdl;
    if (hook_) engine_.RemoveFrameHook(hook_);
    DetachController();
    impl_->renderer.reset();
    if (impl_->context) sdl->SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) sdl->SDL_DestroyWindow(impl_->window);
    if (impl_->sdlStarted) sdl->SDL_Quit();
}

// Returns false at the first step that fails and leaves what was already made in impl_, for the
// destructor to release.
bool DesktopHost::Open(const DesktopOptions& options, std::string* error) {
    constexpr const char* kNoDisplay = "there is no display; SDL_VIDEODRIVER=offscreen draws without one";
    // Nothing to show a window on and no driver named: say so before SDL probes every driver
    // (and prints its own complaints on the way).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        if (error) *error = kNoDisplay;
        return false;
    }
    const SdlLibrary* sdl = impl_->sdl = LoadSdlLibrary(error);
    if (!sdl) return false;
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + sdl->SDL_GetError();
        return false;
    };
    // SDL can make mouse events up from touches and touches from the mouse. With both off, one
    // press does not arrive twice.
    sdl->SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    sdl->SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (sdl->SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
    impl_->sdlStarted = true;
    // When the display cannot be reached SDL falls back to its off-screen driver on its own, and
    // the window would be drawn where nobody sees it: that is only wanted when asked for.
    const char* driver = sdl->SDL_GetCurrentVideoDriver();
    const char* wanted = sdl->SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver && std::string_view(driver) == "offscreen" && !(wanted && std::string_view(wanted) == "offscreen")) {
        if (error) *error = kNoDisplay;
        return false;
    }
    // Without controller support the game still runs; haptics just stay quiet.
    if (sdl->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("No game controller support: ") + sdl->SDL_GetError());
    // The speakers, unless a loopback device (a capture) has the mix already; without them it plays on silently.
    std::string audioError;
    if (!engine_.Service<Audio>().OpenDevice(&audioError)) Log::Warning("No sound: " + audioError);
    // SDL applies these attributes when it makes the window and the context, so they are set
    // before both.
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    sdl->SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    sdl->SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl->SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    impl_->window =
        sdl->SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl_->window) return fail("cannot open the window");
    impl_->context = sdl->SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) return fail("cannot create an OpenGL 3.3 context");
    KeepGlDriverLoaded();
    sdl->SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // Interval -1 is adaptive vsync, where a late frame is swapped at once instead of waiting for
    // the next refresh. Where it is refused, plain vsync (1) is tried.
    if (options.vsync && sdl->SDL_GL_SetSwapInterval(-1) != 0) sdl->SDL_GL_SetSwapInterval(1);
    try {
        impl_->renderer = std::make_unique<GlRenderer>(engine_);
    } catch (const std::exception& problem) {
        if (error) *error = problem.what();
        return false;
    }
    if (options.dynamicRenderScale) {
        SDL_DisplayMode mode{};
        // A refresh rate of 0 means SDL does not know it, and 60 Hz is assumed. The target is one
        // refresh: 1/60 s is about 16.7 ms, 1/144 s about 6.9 ms.
        const bool known = sdl->SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 && mode.refresh_rate > 0;
        impl_->renderer->SetDynamicRenderScale(1.0 / (known ? mode.refresh_rate : 60));
    } else {
        impl_->renderer->SetRenderScale(options.renderScale);
    }
    UpdateScreenSize();
    // Runs inside engine_.RunFrame, for Run and Step alike. The sizes are read at each call, so a
    // resize shows on the next frame.
    hook_ = engine_.AddFrameHook(FramePhase::Render, [this] {
        impl_->renderer->Render(impl_->drawableWidth, impl_->drawableHeight);
        impl_->sdl->SDL_GL_SwapWindow(impl_->window);
    });
    return true;
}

Renderer* DesktopHost::GetRenderer() const {
    return impl_->renderer.get();
}

bool DesktopHost::SaveScreenshot(const std::string& file, std::string* error) const {
    if (!impl_->renderer) {
        if (error) *error = "no window is open";
        return false;
    }
    return impl_->renderer->SaveScreenshot(file, error);
}

// With a feed the new sizes are still stored, since the renderer draws at them, but the game is
// not told.
void DesktopHost::UpdateScreenSize() {
    const SdlLibrary* sdl = impl_->sdl;
    sdl->SDL_GL_GetDrawableSize(impl_->window, &impl_->drawableWidth, &impl_->drawableHeight);
    sdl->SDL_GetWindowSize(impl_->window, &impl_->windowWidth, &impl_->windowHeight);
    if (!feed_) engine_.GetApplication().SetScreenSize(impl_->drawableWidth, impl_->drawableHeight);
}

// Sends a pause only when the state changes, so a minimise that brings a focus loss as well
// notifies the game once. With a feed paused_ stays as it was.
void DesktopHost::SetPaused(bool paused) {
    if (feed_ || paused == paused_) return;  // a fed run sends the pauses of its feed
    paused_ = paused;
    engine_.SendApplicationPause(paused);
    if (observer_) observer_->PauseSent(paused);
}

// Scales each axis by drawable over window, then flips y. With a 540x960 window and a 1080x1920
// drawable, (100, 200) becomes (200, 1920 - 400) = (200, 1520). A window size of zero gives a
// scale of 1 rather than a division by zero.
Vec2 DesktopHost::WindowToPixels(Vec2 point, Vec2 windowSize, Vec2 drawableSize) {
    const float sx = windowSize.x > 0 ? drawableSize.x / windowSize.x : 1;
    const float sy = windowSize.y > 0 ? drawableSize.y / windowSize.y : 1;
    return Vec2(point.x * sx, drawableSize.y - point.y * sy);
}

// One paused_ flag serves all causes, so gaining focus also ends a pause made with Escape. Pausing
// does not stop the frames in Run; only minimised_ does that.
void DesktopHost::Handle(WindowSignal signal) {
    switch (signal) {
        case WindowSignal::FocusLost:
            SetPaused(true);
            break;
        case WindowSignal::Minimised:
            minimised_ = true;
            SetPaused(true);
            break;
        case WindowSignal::FocusGained:
        case WindowSignal::Restored:
            minimised_ = false;
            SetPaused(false);
            break;
        case WindowSignal::EscapePressed:
            SetPaused(!paused_);
            break;
        case WindowSignal::CloseRequested:
            closeRequested_ = true;
            break;
    }
}

void DesktopHost::AttachController(int deviceIndex) {
    const SdlLibrary* sdl = impl_->sdl;
    if (impl_->controller) return;
    SDL_GameController* controller = sdl->SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    if (!sdl->SDL_GameControllerHasRumble(controller)) {
        sdl->SDL_GameControllerClose(controller);
        return;
    }
    impl_->controller = controller;
    impl_->controllerId = sdl->SDL_JoystickInstanceID(sdl->SDL_GameControllerGetJoystick(controller));
    // The backend holds the raw controller pointer, so it must not outlive the open controller:
    // DetachController resets the backend before it closes the controller.
    engine_.Service<Haptics>().SetBackend(
        std::make_unique<RumbleHapticsBackend>([sdl, controller](const Rumble& rumble) {
            // Strength is clamped before the cast because SDL takes 16 bits: 0.5 becomes 32767,
            // for both motors. A duration of 0.25 seconds becomes 250 ms. SDL returns 0 on
            // success, which is passed on as true.
            const auto strength = static_cast<Uint16>(std::clamp(rumble.strength, 0.0f, 1.0f) * 0xFFFF);
            return sdl->SDL_GameControllerRumble(controller, strength, strength,
                                            static_cast<Uint32>(rumble.seconds * 1000)) == 0;
        }));
    Log::Info(std::string("Haptics play on the controller '") + sdl->SDL_GameControllerName(controller) + "'");
}

void DesktopHost::DetachController() {
    if (!impl_->controller) return;
    engine_.Service<Haptics>().ResetBackend();
    impl_->sdl->SDL_GameControllerClose(impl_->controller);
    impl_->controller = nullptr;
    impl_->controllerId = -1;
}

// Drains SDL's whole queue before a frame. Window events and keys are handled with a feed too;
// pointer events are then dropped.
void DesktopHost::PollEvents() {
    const SdlLibrary* sdl = impl_->sdl;
    if (!sdl) return;  // no window was opened
    Input& input = engine_.GetInput();
    auto toPixels = [&](float x, float y) {
        return WindowToPixels(
            Vec2(x, y), Vec2(static_cast<float>(impl_->windowWidth), static_cast<float>(impl_->windowHeight)),
            Vec2(static_cast<float>(impl_->drawableWidth), static_cast<float>(impl_->drawableHeight)));
    };
    // SDL gives finger positions as shares of the window, 0 to 1 with y down. On a 1080x1920
    // drawable (0.25, 0.1) becomes (270, 1728).
    auto fingerToPixels = [&](float x, float y) {
        return Vec2(x * static_cast<float>(impl_->drawableWidth),
                    (1 - y) * static_cast<float>(impl_->drawableHeight));
    };
    SDL_Event event;
    while (sdl->SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED:
                AttachController(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (impl_->controller && event.cdevice.which == impl_->controllerId) DetachController();
                break;
            case SDL_QUIT:
                Handle(WindowSignal::CloseRequested);
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Handle(WindowSignal::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        Handle(WindowSignal::Minimised);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Handle(WindowSignal::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        Handle(WindowSignal::Restored);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreenSize();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // A held key repeats; without this, Escape and F11 would flip back and forth while
                // pressed.
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_ESCAPE) Handle(WindowSignal::EscapePressed);
                if (event.key.keysym.sym == SDLK_F11) {
                    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bit of plain fullscreen, so a
                    // window in either mode counts as full and F11 leaves it.
                    bool full = sdl->SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    sdl->SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    UpdateScreenSize();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (feed_) break;
                if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
                // Remembered so that motion counts only as a drag: moves with the button up are
                // not queued.
                mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
                input.Queue(PointerEvent{
                    mouseDown_ ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0,
                    toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y))});
                break;
            case SDL_MOUSEMOTION:
                if (feed_ || !mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) break;
                input.Queue(PointerEvent{
                    PointerEvent::Kind::Move, 0,
                    toPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (feed_) break;
                PointerEvent::Kind kind = event.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                          : event.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                                       : PointerEvent::Kind::Move;
                // Fingers get ids from 1 so they never mix with the mouse.
                int id = 1 + static_cast<int>(event.tfinger.fingerId & 0x3fffffff);
                // The mask keeps 30 bits of SDL's 64-bit finger id, so the id lies between 1 and
                // 2^30 and fits an int.
                input.Queue(PointerEvent{kind, id, fingerToPixels(event.tfinger.x, event.tfinger.y)});
                break;
            }
            default:
                break;
        }
    }
}

void DesktopHost::Step(double seconds) {
    PollEvents();
    RunFrame({seconds, seconds});
}

void DesktopHost::RunFrame(const FrameTime& time) {
    engine_.RunFrame(time.seconds, time.realSeconds);
    if (observer_) observer_->FrameRan(time);
}

RunStats DesktopHost::Run(const RunLimits& limits, const volatile bool* stop) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const Time& time = engine_.GetTime();
    // Starting counts, so that the frame limit and the stats cover this run only, even if the
    // engine has run before.
    const uint64_t firstFrame = time.FrameCount();
    const uint64_t firstStep = time.PhysicsStepCount();
    const double firstSecond = time.GameTime();
    auto last = Clock::now();
    while (true) {
        // The stop conditions are checked before a frame, so a limit of 0 frames runs none.
        if (stop && *stop) break;
        if (closeRequested_ || engine_.GetApplication().QuitRequested()) break;
        if (limits.frames && time.FrameCount() - firstFrame >= *limits.frames) break;
        if (limits.seconds && std::chrono::duration<double>(Clock::now() - start).count() >= *limits.seconds)
            break;
        if (minimised_) {
            // Nothing to show: wait for the window to come back without spinning.
            PollEvents();
            // Moving last forward keeps the time spent minimised out of the next frame, and
            // continue goes back to the stop checks, so closing still works.
            impl_->sdl->SDL_Delay(50);
            last = Clock::now();
            continue;
        }
        const auto now = Clock::now();
        // A long stall (a debugger, a dragged window) counts as one slow frame, not a jump.
        double seconds = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
        // The first frame has no earlier one to measure from, so it gets a fixed 1/60 s.
        if (time.FrameCount() == firstFrame) seconds = 1.0 / 60.0;
        last = now;
        if (!feed_) {
            Step(seconds);
            continue;
        }
        // Polling goes on with a feed so that the window can still be closed. The feed may
        // overwrite the clock's time.
        PollEvents();
        FrameTime fed{seconds, seconds};
        if (!feed_->NextFrame(fed)) break;
        RunFrame(fed);
    }
    RunStats stats;
    stats.frames = time.FrameCount() - firstFrame;
    stats.physicsSteps = time.PhysicsStepCount() - firstStep;
    stats.gameSeconds = time.GameTime() - firstSecond;
    stats.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    return stats;
}

// Works once; later calls do nothing. The pause is sent directly, not through SetPaused, so it
// goes out even when the game is already paused or a feed is set.
void DesktopHost::End() {
    if (ended_) return;
    ended_ = true;
    engine_.SendApplicationPause(true);
    engine_.Shutdown();
}

}  // namespace engine
