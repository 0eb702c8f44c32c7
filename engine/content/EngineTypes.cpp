/*
 * Gives the engine's types the full names that content uses, three here and the rest through one
 * function per area. A data asset whose type is not registered fails to load as an unknown type,
 * so this must run first.
 */
#include "engine/content/EngineTypes.h"

#include "engine/content/Template.h"
#include "engine/content/TypeRegistration.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/fx/FxTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/audio/AudioTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterType<Transform>("Engine.Transform");
    RegisterType<Template>("Engine.Template");
    RegisterType<SceneAsset>("Engine.SceneAsset");
    RegisterSplineTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterRenderTypes();
    RegisterFxTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
}

}  // namespace engine
