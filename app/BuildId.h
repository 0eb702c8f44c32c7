#pragma once
// Which build of puffrun this is: the source's git commit (with "-dirty" for uncommitted changes),
// the build type and the compiler, written at build time. Recordings carry it, since the same
// input plays out the same only on the same build.

namespace puffrun {

const char* BuildId();

}  // namespace puffrun
