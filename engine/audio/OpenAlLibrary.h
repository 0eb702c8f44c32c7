#pragma once
// OpenAL, loaded when the first audio device opens rather than when the program starts: a run
// without a device (headless runs, tests that do not listen) never pays for loading OpenAL and the
// sound-system libraries it brings. The browser's OpenAL is built in, so there the table is filled
// from the functions linked in. Only the audio's own source files include this (it includes
// OpenAL's headers for the function types).
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <string>

namespace engine {

// Every OpenAL function the audio calls, as a pointer of the function's own type.
#define PUFFRUN_OPENAL_FUNCTIONS(X)                                                                \
    X(alcOpenDevice) X(alcCloseDevice) X(alcCreateContext) X(alcDestroyContext)                     \
    X(alcMakeContextCurrent) X(alcGetIntegerv) X(alcIsExtensionPresent) X(alGetError)              \
    X(alGenBuffers) X(alDeleteBuffers) X(alBufferData) X(alGenSources) X(alDeleteSources)          \
    X(alSourcei) X(alSourcef) X(alSource3f) X(alGetSourcei) X(alGetSourcef) X(alSourcePlay)         \
    X(alSourcePause) X(alSourceStop) X(alSourceStopv) X(alDistanceModel)

// The loopback device's functions, which an OpenAL without ALC_SOFT_loopback lacks.
#ifdef ALC_SOFT_loopback
#define PUFFRUN_OPENAL_LOOPBACK_FUNCTIONS(X) \
    X(alcLoopbackOpenDeviceSOFT) X(alcIsRenderFormatSupportedSOFT) X(alcRenderSamplesSOFT)
#else
#define PUFFRUN_OPENAL_LOOPBACK_FUNCTIONS(X)
#endif

struct OpenAlLibrary {
#define PUFFRUN_OPENAL_POINTER(name) decltype(&::name) name = nullptr;
    PUFFRUN_OPENAL_FUNCTIONS(PUFFRUN_OPENAL_POINTER)
    // Null when the library has no loopback device.
    PUFFRUN_OPENAL_LOOPBACK_FUNCTIONS(PUFFRUN_OPENAL_POINTER)
#undef PUFFRUN_OPENAL_POINTER
};

// The file the desktop build loads.
inline constexpr const char* kOpenAlFile = "libopenal.so.1";

// Loads `file` on the first call for it and keeps it for the life of the process; null, with a
// one-line reason in `error`, when the library or one of its functions is missing. The browser
// build ignores `file`.
const OpenAlLibrary* LoadOpenAlLibrary(const std::string& file, std::string* error);
// Whether anything in this process has asked for the library yet.
bool OpenAlLibraryAskedFor();

}  // namespace engine
