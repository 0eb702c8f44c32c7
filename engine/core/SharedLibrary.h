#pragma once
// A shared library opened while the game runs instead of linked: SDL with the first window,
// OpenAL with the first audio device, epoxy with the first renderer, so that a run which needs
// none of them never pays for loading them. Opened once and never closed: their threads, exit
// handlers and the function pointers taken from them must stay good to the end.
#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens `file`; a library that is not open (IsOpen false) when it cannot, with the loader's
    // reason in `reason` (the file's name when the loader gives none).
    static SharedLibrary Open(const std::string& file, std::string* reason);

    bool IsOpen() const { return handle_ != nullptr; }
    // The address of `name` in the library, or null with "<file> has no <name>" in `error`.
    void* Find(const char* name, std::string* error) const;

private:
    std::string file_;
    void* handle_ = nullptr;
};

}  // namespace engine
