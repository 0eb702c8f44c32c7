#pragma once
// libepoxy, the GL loader, opened when the first renderer is made rather than when the program
// starts: a headless run (tests, autoplay, the level tools) never pays for loading it and
// relocating its thousands of dispatch entries. The renderer's code calls GL as usual through
// GlApi.h; epoxy's header turns each call into one through epoxy's pointer for that function, and
// those pointers are defined here, in the engine, and filled from the library when it is loaded.
// Desktop only: the browser links its GL.
#include <string>

namespace engine {

// Loads libepoxy on the first call and keeps it for the life of the process. False, with a
// one-line reason in `error`, when the library or one of the GL functions the renderer calls is
// missing; nothing may call GL then.
bool LoadGlLibrary(std::string* error);

}  // namespace engine
