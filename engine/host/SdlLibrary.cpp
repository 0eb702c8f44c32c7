/*
 * Loads SDL at run time and fills a table with one pointer per SDL function the host calls, or
 * fails as a whole with the reason kept.
 */
#include "engine/host/SdlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {
constexpr const char* kSdlFile = "libSDL2-2.0.so.0";

struct Loaded {
    SdlLibrary library;
    bool ok = false;
    std::string error;
};

Loaded Load() {
    Loaded loaded;
    std::string reason;
    // SDL may leave threads and exit handlers behind: the library stays open.
    const SharedLibrary library = SharedLibrary::Open(kSdlFile, &reason);
    if (!library.IsOpen()) {
        loaded.error = std::string("cannot load ") + kSdlFile + ": " + reason;
        return loaded;
    }
// Looks up one function by its own name and leaves Load at the first one missing, with ok still
// false.
#define PUFFRUN_SDL_LOAD(name)                                                                   \
    loaded.library.name = reinterpret_cast<decltype(&::name)>(library.Find(#name, &loaded.error)); \
    if (!loaded.library.name) return loaded;
    PUFFRUN_SDL_FUNCTIONS(PUFFRUN_SDL_LOAD)
#undef PUFFRUN_SDL_LOAD
    loaded.ok = true;
    return loaded;
}
}  // namespace

const SdlLibrary* LoadSdlLibrary(std::string* error) {
    // The static runs Load once; a failure is kept too and reported again on later calls.
    static const Loaded loaded = Load();
    if (!loaded.ok) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine
