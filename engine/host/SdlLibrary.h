#pragma once
// SDL, loaded when the first window opens rather than when the program starts: a headless run
// (tests, autoplay, servers) never pays for loading SDL and the display, sound and input
// libraries it brings. Only engine/host source files include this (it includes SDL's header for
// the function types; nothing links against SDL).
#include <SDL.h>

#include <string>

namespace engine {

// Every SDL function the desktop host calls, as a pointer of the function's own type.
#define PUFFRUN_SDL_FUNCTIONS(X)                                                                  \
    X(SDL_Init) X(SDL_InitSubSystem) X(SDL_Quit) X(SDL_GetError) X(SDL_SetHint) X(SDL_GetHint)     \
    X(SDL_GetCurrentVideoDriver) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GetWindowSize)    \
    X(SDL_GetWindowFlags) X(SDL_SetWindowFullscreen) X(SDL_GL_SetAttribute) X(SDL_GL_CreateContext) \
    X(SDL_GL_DeleteContext) X(SDL_GL_MakeCurrent) X(SDL_GL_SetSwapInterval) X(SDL_GL_SwapWindow)  \
    X(SDL_GL_GetDrawableSize) X(SDL_PollEvent) X(SDL_Delay) X(SDL_GameControllerOpen)             \
    X(SDL_GameControllerClose) X(SDL_GameControllerHasRumble) X(SDL_GameControllerRumble)         \
    X(SDL_GameControllerName) X(SDL_GameControllerGetJoystick) X(SDL_JoystickInstanceID)         \
    X(SDL_GetWindowDisplayMode)

struct SdlLibrary {
#define PUFFRUN_SDL_POINTER(name) decltype(&::name) name = nullptr;
    PUFFRUN_SDL_FUNCTIONS(PUFFRUN_SDL_POINTER)
#undef PUFFRUN_SDL_POINTER
};

// Loads SDL on the first call and keeps it for the life of the process; null, with the reason in
// `error`, when the library or one of its functions is missing.
const SdlLibrary* LoadSdlLibrary(std::string* error);

}  // namespace engine
