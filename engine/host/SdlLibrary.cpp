/*
 * Opens the SDL library at run time and fills a table with its functions, one pointer per name in
 * the header's list. LoadSdlLibrary is the only way in and hands out the table only when every
 * name was found.
 */
#include "engine/host/SdlLibrary.h"

#include <dlfcn.h>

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
    // Never closed: SDL may leave threads and exit handlers behind.
    void* handle = dlopen(kSdlFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        loaded.error = std::string("cannot load ") + kSdlFile + (reason ? std::string(": ") + reason : "");
        return loaded;
    }
// Looks up one function by name and gives it its declared type. The first missing name leaves Load
// with ok still false.
#define PUFFRUN_SDL_LOAD(name)                                                               \
    loaded.library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));         \
    if (!loaded.library.name) {                                                              \
        loaded.error = std::string(kSdlFile) + " has no " #name;                            \
        return loaded;                                                                       \
    }
    PUFFRUN_SDL_FUNCTIONS(PUFFRUN_SDL_LOAD)
#undef PUFFRUN_SDL_LOAD
    loaded.ok = true;
    return loaded;
}
}  // namespace

const SdlLibrary* LoadSdlLibrary(std::string* error) {
    // A function-local static, so Load runs once, even with several threads; a failure is kept too
    // and not retried.
    static const Loaded loaded = Load();
    if (!loaded.ok) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine
