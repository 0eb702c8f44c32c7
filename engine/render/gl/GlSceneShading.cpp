/*
 * Builds the GLSL programs that draw meshes, all from one vertex and one fragment source cut down
 * to each shading by #define lines. The plain programs are linked in the constructor, the
 * instanced ones on first request, and both are kept until destruction. ShadingOf turns a material
 * into a SceneShading, whose value then indexes the define table and both program arrays.
 * GlScenePass sets the uniforms by name, so a rename here must be made there too.
 */
#include "engine/render/gl/GlSceneShading.h"

#include <string>

#include "engine/render/Material.h"
#include "engine/render/gl/GlShaderProgram.h"

namespace engine {

namespace {

// With fog from 20 to 70, GlScenePass sends the forward axis times 0.02, so a vertex at depth 45
// gets (45 - 20) * 0.02 = 0.5. In an instanced build uModel is a macro for a product of two
// matrices, which lets the same main() serve both kinds; the normal matrix is then worked out in
// the shader, since one uniform could not fit every copy.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
#ifdef INSTANCED
// Many copies of one mesh in one draw: each brings its transform within the object's and a colour.
layout(location = 2) in mat4 aInstanceModel;  // locations 2 to 5
layout(location = 6) in vec4 aInstanceColour;
uniform mat4 uObjectModel;
out vec4 vInstanceColour;
#define uModel (uObjectModel * aInstanceModel)
#else
uniform mat4 uModel;
#endif
uniform mat4 uViewProjection;
// Fog grows with the depth in front of the camera, scaled so that 0 is where it starts and 1
// where it is full: the plane's value is linear in the position, so it is worked out per vertex
// and interpolated exactly, leaving each pixel a clamp.
uniform vec4 uFogPlane;
out float vFog;
#ifdef ANIMATED
out vec2 vGround;  // the surface's world x and z, which the moving glow is drawn over
#endif
#ifdef LIT
// Diffuse light is worked out per vertex: exact on flat faces, and on the rounded meshes' fine
// facets the eye cannot tell it from light worked out per pixel, at a fraction of the cost.
#ifdef INSTANCED
#define uNormalMatrix transpose(inverse(mat3(uModel)))
#else
uniform mat3 uNormalMatrix;
#endif
uniform vec3 uLightDirection;
out float vFacing;  // the cosine between the surface's normal and the way to the light
#endif
#ifdef SHADOWED
// The light's projection is orthographic, so the point in the map (0..1 on every axis) is
// interpolated as it is.
uniform mat4 uLightViewProjection;
out vec3 vShadowPoint;
#endif
void main() {
#ifdef INSTANCED
    vInstanceColour = aInstanceColour;
#endif
    vec4 world = uModel * vec4(aPosition, 1.0);
    vFog = dot(uFogPlane.xyz, world.xyz) + uFogPlane.w;
#ifdef ANIMATED
    vGround = world.xz;
#endif
#ifdef LIT
    vFacing = dot(normalize(uNormalMatrix * aNormal), -uLightDirection);
#endif
#ifdef SHADOWED
    vShadowPoint = (uLightViewProjection * world).xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProjection * world;
})";

// A surface in full shadow keeps a quarter of its diffuse light (0.8 becomes 0.2), and ambient is
// added untouched. CellHash keeps 24 bits and divides by 2^24, giving 0 up to but not including 1.
// The octave weights 0.65 and 0.35 sum to 1, so n keeps that range: up to 0.3 the glow is purely
// uColourA, from 0.78 purely uColourB. Fog replaces the colour but leaves alpha alone.
const char* kSceneFragment = R"(#version 330 core
in float vFog;
#ifdef INSTANCED
// The material's colour tinted by the instance's.
in vec4 vInstanceColour;
uniform vec4 uMaterialColour;
#define uColour (uMaterialColour * vInstanceColour)
#else
uniform vec4 uColour;
#endif
uniform vec3 uFogColour;
out vec4 fragColour;
#ifdef LIT
in float vFacing;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
#endif
#ifdef SHADOWED
in vec3 vShadowPoint;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowBias;  // grazing, facing; in the map's depth units
// One hardware-filtered comparison: the four texels around the point, each compared, blended by
// where the point lies between them, so a shadow's edge fades over one texel of the map, which is
// sized to the view to span a few pixels. Biased more on surfaces seen edge-on. Four such
// comparisons (a tent over 3x3 texels) cost a software rasteriser over half of a frame at phone
// resolution; the single one a quarter of that.
float Lit(float facing) {
    float bias = mix(uShadowBias.x, uShadowBias.y, facing);
    return texture(uShadowMap, vec3(vShadowPoint.xy, vShadowPoint.z - bias));
}
#endif
#ifdef ANIMATED
in vec2 vGround;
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
    vec2 p = vGround * uNoiseScale;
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
    float diffuse = max(vFacing, 0.0);
#ifdef SHADOWED
    diffuse *= mix(0.25, 1.0, Lit(diffuse));
#endif
    vec3 colour = uColour.rgb * (uAmbient + uLightColour * diffuse);
#endif
    fragColour = vec4(mix(colour, uFogColour, clamp(vFog, 0.0, 1.0)), uColour.a);
})";

// Indexed by SceneShading, so the order must follow the enum. The shadowed entry needs LIT too,
// because the shadow lookup takes its bias from the diffuse term.
constexpr const char* kDefines[kSceneShadingCount] = {
    "#define LIT\n",
    "#define LIT\n#define SHADOWED\n",
    "#define EMISSIVE\n",
    "#define ANIMATED\n",
};

}  // namespace

SceneShading ShadingOf(const Material& material, bool shadowed) {
    // Tested first, so animation wins when a material is also marked emissive.
    if (material.emissiveAnimation.enabled) return SceneShading::AnimatedEmissive;
    if (material.emissive) return SceneShading::Emissive;
    // Only lit materials heed `shadowed`. GlShadowPass passes true to find the surfaces that would
    // receive shadows before it has drawn a map.
    return shadowed ? SceneShading::LitShadowed : SceneShading::Lit;
}

GlSceneShading::GlSceneShading() {
    // A constructor that throws never gets its destructor run, so programs linked before the
    // failure are freed here. Slots not yet reached are 0, which glDeleteProgram ignores.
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
    for (GLuint program : instancedPrograms_)
        if (program) glDeleteProgram(program);
}

GLuint GlSceneShading::InstancedProgram(SceneShading shading) {
    // A reference into the array, so the link below fills the cache. If linking throws, the slot
    // stays 0 and the next request tries again.
    GLuint& program = instancedPrograms_[static_cast<size_t>(shading)];
    if (!program) {
        const std::string defines = std::string("#define INSTANCED\n") + kDefines[static_cast<size_t>(shading)];
        program = LinkShaderProgram(kSceneVertex, kSceneFragment, defines);
    }
    return program;
}

}  // namespace engine
