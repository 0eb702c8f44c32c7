#include "app/GameTypes.h"

#include "engine/content/EngineTypes.h"

namespace puffrun {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
}

}  // namespace puffrun
