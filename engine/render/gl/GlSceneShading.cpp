#include "engine/render/gl/GlSceneShading.h"

#include "engine/render/Material.h"
#include "engine/render/gl/GlShaderProgram.h"

namespace engine {

namespace {

const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
#ifdef LIT
uniform mat3 uNormalMatrix;
out vec3 vNormal;
#endif
#ifdef SHADOWED
uniform mat4 uLightViewProjection;
out vec4 vLightSpace;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
#ifdef LIT
    vNormal = uNormalMatrix * aNormal;
#endif
#ifdef SHADOWED
    vLightSpace = uLightViewProjection * world;
#endif
    gl_Position = uViewProjection * world;
})";

const char* kSceneFragment = R"(#version 330 core
in vec3 vWorld;
uniform vec4 uColour;
uniform vec3 uCameraPosition;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
uniform float uFogAmount;  // 0 without fog
out vec4 fragColour;
#ifdef LIT
in vec3 vNormal;
uniform vec3 uLightDirection;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
#endif
#ifdef SHADOWED
in vec4 vLightSpace;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowBias;  // grazing, facing; in the map's depth units
// Four hardware-filtered comparisons half a texel off the centre: each blends the 2x2 texels
// around it, so together they weigh a 3x3 area smoothly (16 depth reads). Biased more on surfaces
// seen edge-on.
float Lit(float facing) {
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    float bias = mix(uShadowBias.x, uShadowBias.y, facing);
    vec2 o = 0.5 / vec2(textureSize(uShadowMap, 0));
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z - bias)) +
                texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z - bias));
    return lit * 0.25;
}
#endif
#ifdef ANIMATED
uniform float uEmission;
uniform vec3 uColourA;
uniform vec3 uColourB;
uniform float uNoiseScale;
uniform float uNoiseSpeed;
uniform float uTime;
// Value noise on an integer lattice (a hash of the cell, smoothly blended between cells).
float CellHash(vec2 cell) {
    uvec2 q = uvec2(ivec2(cell) + ivec2(32768)) * uvec2(1597334673u, 3812015801u);
    uint n = (q.x ^ q.y) * 1597334673u;
    return float(n >> 8) * (1.0 / 16777216.0);
}
float ValueNoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(CellHash(i), CellHash(i + vec2(1, 0)), u.x), mix(CellHash(i + vec2(0, 1)), CellHash(i + vec2(1, 1)), u.x),
               u.y);
}
// Two octaves drifting different ways over the ground plane; the bright colour gathers in veins.
vec3 AnimatedEmission() {
    vec2 p = vWorld.xz * uNoiseScale;
    float t = uTime * uNoiseSpeed;
    float n = 0.65 * ValueNoise(p + vec2(0.35 * t, t)) + 0.35 * ValueNoise(p * 2.7 + vec2(-0.8 * t, 0.45 * t) + 17.0);
    return mix(uColourA, uColourB, smoothstep(0.3, 0.78, n));
}
#endif
#ifdef EMISSIVE
uniform float uEmission;
#endif
void main() {
#if defined(ANIMATED)
    vec3 colour = AnimatedEmission() * uEmission;
#elif defined(EMISSIVE)
    vec3 colour = uColour.rgb * uEmission;
#else
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDirection);
    float diffuse = max(facing, 0.0);
#ifdef SHADOWED
    diffuse *= mix(0.25, 1.0, Lit(max(facing, 0.0)));
#endif
    vec3 colour = uColour.rgb * (uAmbient + uLightColour * diffuse);
#endif
    float distance = length(vWorld - uCameraPosition);
    float f = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColour = vec4(mix(colour, uFogColour, f * uFogAmount), uColour.a);
})";

constexpr const char* kDefines[kSceneShadingCount] = {
    "#define LIT\n",
    "#define LIT\n#define SHADOWED\n",
    "#define EMISSIVE\n",
    "#define ANIMATED\n",
};

}  // namespace

SceneShading ShadingOf(const Material& material, bool shadowed) {
    if (material.emissiveAnimation.enabled) return SceneShading::AnimatedEmissive;
    if (material.emissive) return SceneShading::Emissive;
    return shadowed ? SceneShading::LitShadowed : SceneShading::Lit;
}

GlSceneShading::GlSceneShading() {
    try {
        for (int i = 0; i < kSceneShadingCount; ++i)
            programs_[static_cast<size_t>(i)] = LinkShaderProgram(kSceneVertex, kSceneFragment, kDefines[i]);
    } catch (...) {
        for (GLuint program : programs_) glDeleteProgram(program);
        throw;
    }
}

GlSceneShading::~GlSceneShading() {
    for (GLuint program : programs_) glDeleteProgram(program);
}

}  // namespace engine
