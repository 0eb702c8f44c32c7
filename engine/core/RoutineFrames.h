#pragma once
// Memory for routine coroutine frames (and routine sets). Badges, coin flights and counters start
// short routines all the time; their frames come back here when a routine ends and serve the next
// routine of a similar size, so a warm game starts routines without touching the heap. Frames are
// sorted into classes of 64 bytes; larger ones go straight to the heap. Under AddressSanitizer
// every frame is a heap block of its own, so a routine used after its end is still caught.
#include <cstddef>

namespace engine::detail {

void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

// Frames up to this size are the common ones (a routine's locals and its awaiters); room is made
// for them ahead of use.
constexpr std::size_t kReservedFrameBytes = 512;
// Makes sure this thread's pool holds at least `count` free frames of every class up to `maxSize`
// bytes. Does nothing under AddressSanitizer.
void ReserveRoutineFrames(std::size_t maxSize, std::size_t count);

}  // namespace engine::detail
