/*
 * Writes one log line per notification, with position and delta rounded to whole pixels to keep it
 * readable.
 */
#include "engine/ui/PointerLogger.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

void PointerLogger::Write(const char* what, const PointerEventData& data) {
    Log::Info(Format("{0} {1} at ({2}, {3}) delta ({4}, {5})", prefix, what, std::lround(data.position.x),
                     std::lround(data.position.y), std::lround(data.delta.x), std::lround(data.delta.y)));
}

}  // namespace engine
