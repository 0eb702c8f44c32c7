#pragma once
// Memory for routine coroutine frames. Badges, coin flights and counters start short routines all
// the time; their frames come back here when a routine ends and serve the next routine of a similar
// size, so a warm game starts routines without touching the heap. Frames are sorted into classes
// of 64 bytes; larger ones go straight to the heap. Under AddressSanitizer every frame is a heap
// block of its own, so a routine used after its end is still caught.
#include <cstddef>

namespace engine::detail {

void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine::detail
