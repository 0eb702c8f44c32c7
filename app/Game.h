#pragma once
// One run of the game from the command line: engine set-up, the initial scene, the frames, the end.
#include "app/Options.h"

namespace puffrun {

// Exit code: 0 normal end, 2 bad content or a file that cannot be written. Messages go to stderr.
int RunGame(const Options& options);

}  // namespace puffrun
