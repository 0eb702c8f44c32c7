#pragma once
// The programs that draw meshes, one per way of shading. A software rasteriser runs both sides of
// a branch for every pixel, so a shader that chose its shading by uniform flags would pay for the
// lava's noise and the shadow taps on every pixel of the road; each program here holds only the
// code its surfaces need, chosen when the program is built.
#include <array>

#include "engine/render/gl/GlApi.h"

namespace engine {

struct Material;

enum class SceneShading {
    Lit,               // diffuse light and ambient
    LitShadowed,       // the same, darkened where the shadow map says a caster is nearer the light
    Emissive,          // the material's colour times its emission, whatever the light
    AnimatedEmissive,  // moving value noise between two colours (lava)
};
inline constexpr int kSceneShadingCount = 4;

// How a material is drawn this frame; `shadowed` when a shadow map was drawn.
SceneShading ShadingOf(const Material& material, bool shadowed);

class GlSceneShading {
public:
    GlSceneShading();
    ~GlSceneShading();
    GlSceneShading(const GlSceneShading&) = delete;
    GlSceneShading& operator=(const GlSceneShading&) = delete;

    GLuint Program(SceneShading shading) const { return programs_[static_cast<int>(shading)]; }
    // The same shading for instanced meshes (a transform and a colour per instance), built when
    // first asked for: a scene without scenery never pays for it.
    GLuint InstancedProgram(SceneShading shading);

private:
    std::array<GLuint, kSceneShadingCount> programs_{};
    std::array<GLuint, kSceneShadingCount> instancedPrograms_{};
};

}  // namespace engine
