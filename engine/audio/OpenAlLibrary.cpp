#include "engine/audio/OpenAlLibrary.h"

#include <map>

#ifndef __EMSCRIPTEN__
#include "engine/core/SharedLibrary.h"
#endif

namespace engine {

namespace {

struct Loaded {
    OpenAlLibrary library;
    bool ok = false;
    std::string error;
};

#ifdef __EMSCRIPTEN__
Loaded Load(const std::string&) {
    Loaded loaded;
#define PUFFRUN_OPENAL_LINKED(name) loaded.library.name = &::name;
    PUFFRUN_OPENAL_FUNCTIONS(PUFFRUN_OPENAL_LINKED)
    PUFFRUN_OPENAL_LOOPBACK_FUNCTIONS(PUFFRUN_OPENAL_LINKED)
#undef PUFFRUN_OPENAL_LINKED
    loaded.ok = true;
    return loaded;
}
#else
Loaded Load(const std::string& file) {
    Loaded loaded;
    std::string reason;
    // OpenAL keeps its mixer threads and exit handlers: the library stays open.
    const SharedLibrary library = SharedLibrary::Open(file, &reason);
    if (!library.IsOpen()) {
        loaded.error = "cannot load OpenAL (" + reason + ")";
        return loaded;
    }
#define PUFFRUN_OPENAL_LOAD(name)                                                                \
    loaded.library.name = reinterpret_cast<decltype(&::name)>(library.Find(#name, &loaded.error)); \
    if (!loaded.library.name) return loaded;
    PUFFRUN_OPENAL_FUNCTIONS(PUFFRUN_OPENAL_LOAD)
#undef PUFFRUN_OPENAL_LOAD
    // The extension's functions, where the library has them.
    const auto extension = reinterpret_cast<decltype(&::alcGetProcAddress)>(library.Find("alcGetProcAddress", nullptr));
#define PUFFRUN_OPENAL_EXTENSION(name) \
    loaded.library.name = extension ? reinterpret_cast<decltype(&::name)>(extension(nullptr, #name)) : nullptr;
    PUFFRUN_OPENAL_LOOPBACK_FUNCTIONS(PUFFRUN_OPENAL_EXTENSION)
#undef PUFFRUN_OPENAL_EXTENSION
    loaded.ok = true;
    return loaded;
}
#endif

bool askedFor = false;

}  // namespace

const OpenAlLibrary* LoadOpenAlLibrary(const std::string& file, std::string* error) {
    askedFor = true;
    // By file, so that a test can ask for one that is not there; the audio opens devices on the
    // main thread only.
    static std::map<std::string, Loaded> libraries;
    auto it = libraries.find(file);
    if (it == libraries.end()) it = libraries.emplace(file, Load(file)).first;
    if (!it->second.ok) {
        if (error) *error = it->second.error;
        return nullptr;
    }
    return &it->second.library;
}

bool OpenAlLibraryAskedFor() {
    return askedFor;
}

}  // namespace engine
