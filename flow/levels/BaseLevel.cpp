/*
 * Rejects a level whose controller type name does not resolve to a component class that implements
 * ILevelController.
 */
#include "flow/levels/BaseLevel.h"

#include "engine/content/LoadContext.h"
#include "engine/core/Component.h"
#include "flow/levels/ILevelController.h"

namespace TolvarGames::Levels {

void BaseLevel::Check(engine::LoadContext& context) const {
    const engine::TypeInfo* type = LevelControllerType();
    if (!type) context.FailAt("levelControllerType", "unknown level controller type '" + levelControllerType + "'");
    // The cast needs a live object, so one is built for it; a type without a factory gives null
    // and fails the same test.
    auto probe = type->createComponent ? type->createComponent() : nullptr;
    if (!dynamic_cast<ILevelController*>(probe.get()))
        context.FailAt("levelControllerType", "'" + levelControllerType + "' is not a level controller type");
}

}  // namespace TolvarGames::Levels
