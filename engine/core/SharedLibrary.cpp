/*
 * Wraps the dlopen loader calls, reporting failure through the result and an optional message
 * instead of an exception.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary SharedLibrary::Open(const std::string& file, std::string* reason) {
    SharedLibrary library;
    library.file_ = file;
    library.handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.handle_ && reason) {
        const char* why = dlerror();
        *reason = why ? why : file;
    }
    return library;
}

void* SharedLibrary::Find(const char* name, std::string* error) const {
    // On Linux a null handle would make dlsym search the whole program, so an unopened library
    // skips the call.
    void* address = handle_ ? dlsym(handle_, name) : nullptr;
    if (!address && error) *error = file_ + " has no " + name;
    return address;
}

}  // namespace engine
