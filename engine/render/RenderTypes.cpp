/*
 * Ties the type names used in authored data to the render component classes through the type
 * registry.
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/TypeRegistration.h"
#include "engine/render/BlendShapePulse.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    // One name stands for the whole set: the camera is registered first, so finding it means an
    // earlier call ran and the rest can be skipped.
    if (TypeRegistry::Find("Engine.Camera")) return;
    RegisterType<Camera>("Engine.Camera");
    RegisterType<Light>("Engine.Light");
    RegisterType<RenderSettings>("Engine.RenderSettings");
    RegisterType<MeshFilter>("Engine.MeshFilter");
    RegisterType<MeshRenderer>("Engine.MeshRenderer");
    RegisterType<SkinnedMeshRenderer>("Engine.SkinnedMeshRenderer");
    RegisterType<BlendShapePulse>("Engine.BlendShapePulse");
}

}  // namespace engine
