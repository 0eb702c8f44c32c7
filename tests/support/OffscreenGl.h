#pragma once
// Tests that draw in a window set this up before opening it: SDL's off-screen driver, so no
// display is needed, and Mesa's software rasteriser without worker threads or a shader-cache
// thread (the leak checker stops every thread at exit, and driver threads still winding down make
// it fail). The rasteriser's settings are left alone where the environment gives them.
#include <cstdlib>

namespace testsupport {

inline void UseOffscreenGl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

}  // namespace testsupport
