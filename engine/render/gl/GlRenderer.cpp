#include "engine/render/gl/GlRenderer.h"

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlSceneShading.h"
#include "engine/render/gl/GlShaderProgram.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/DebugLines.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/gl/GlParticleBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

namespace {

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); })";

// The shadow casters of an instanced mesh: each instance's transform within the object's.
const char* kInstancedDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aInstanceModel;
uniform mat4 uObjectModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uObjectModel * aInstanceModel * vec4(aPosition, 1.0); })";

const char* kDepthFragment = R"(#version 330 core
void main() {})";

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aEdges;
layout(location = 4) in vec4 aOutlineColour;
layout(location = 5) in vec4 aShadowColour;
layout(location = 6) in vec2 aShadowUv;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
out vec2 vEdges;
out vec4 vOutlineColour;
out vec4 vShadowColour;
out vec2 vShadowUv;
void main() {
    vUv = aUv;
    vColour = aColour;
    vEdges = aEdges;
    vOutlineColour = aOutlineColour;
    vShadowColour = aShadowColour;
    vShadowUv = aShadowUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

// Pictures are drawn as their texels. A glyph's alpha is a distance field: the fill is what lies
// inside its edge value, the outline the band between that and the outer edge value, the shadow
// the outlined glyph sampled a shadow offset away; each edge is smoothed over one screen pixel.
// They are laid fill over outline over shadow with premultiplied colours, then unpremultiplied for
// the blend the UI pass uses.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec2 vEdges;
in vec4 vOutlineColour;
in vec4 vShadowColour;
in vec2 vShadowUv;
uniform sampler2D uAtlas;
out vec4 fragColour;
float Inside(float field, float edge, float perPixel) {
    return clamp((field - edge) / perPixel + 0.5, 0.0, 1.0);
}
void main() {
    vec4 texel = texture(uAtlas, vUv);
    // Taken before any branch, where derivatives are defined.
    float field = texel.a;
    float perPixel = max(fwidth(field), 1.0 / 255.0);
    if (vEdges.x <= 0.0) {
        fragColour = texel * vColour;
        return;
    }
    float fill = Inside(field, vEdges.x, perPixel);
    float outer = max(Inside(field, vEdges.y, perPixel), fill);
    vec4 glyph = vec4(vColour.rgb * vColour.a, vColour.a) * fill +
                 vec4(vOutlineColour.rgb * vOutlineColour.a, vOutlineColour.a) * (outer - fill);
    if (vShadowColour.a > 0.0) {
        float shadow = Inside(textureLod(uAtlas, vUv + vShadowUv, 0.0).a, vEdges.y, perPixel);
        glyph += vec4(vShadowColour.rgb * vShadowColour.a, vShadowColour.a) * shadow * (1.0 - glyph.a);
    }
    fragColour = glyph.a > 0.0 ? vec4(glyph.rgb / glyph.a, glyph.a) : vec4(0.0);
})";

const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProjection;
out vec4 vColour;
void main() {
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

const char* kLineFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() { fragColour = vColour; })";

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Vec3 low{0}, high{0};  // box around the uploaded vertices, in mesh space
    float radius = 0;      // of the sphere around the box's centre that holds them
    uint64_t version = 0;
    size_t vertexCapacity = 0;
    bool used = false;
};

// The instances of an instanced mesh renderer, drawn with its mesh's vertex and index buffers.
struct GpuInstances {
    GLuint vao = 0, instanceVbo = 0;
    GLuint meshVbo = 0;  // the mesh buffer the vertex array reads (a mesh uploaded anew may move)
    GLsizei count = 0;
    uint64_t version = 0;
    size_t capacity = 0;
    bool used = false;
};

// One instance as the vertex shader reads it: the transform's columns, then the colour.
struct InstanceData {
    float transform[16];
    float colour[4];
};

struct LineVertex {
    Vec3 position;
    Vec4 colour;
};

void DeleteMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
}

void ReleaseUnused(std::unordered_map<uint64_t, GpuInstances>& cache) {
    for (auto it = cache.begin(); it != cache.end();)
        if (!it->second.used) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.instanceVbo);
            it = cache.erase(it);
        } else {
            ++it;
        }
}

void ReleaseUnused(std::unordered_map<uint64_t, GpuMesh>& cache) {
    for (auto it = cache.begin(); it != cache.end();)
        if (!it->second.used) {
            DeleteMesh(it->second);
            it = cache.erase(it);
        } else {
            ++it;
        }
}

// Walks a canvas tree in hierarchy order, carrying the groups' alpha down, and lets each graphic
// add its quads.
void PopulateTree(SceneObject& object, const CanvasGroup::State& outer, UiMesh& mesh, UiAtlas& atlas) {
    if (!object.ActiveInHierarchy()) return;
    CanvasGroup::State state = outer;
    if (auto* group = object.GetComponent<CanvasGroup>()) state = group->Apply(outer);
    if (state.alpha <= 0) return;
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* graphic = dynamic_cast<Graphic*>(object.GetComponentAt(i));
            graphic && graphic->IsActiveAndEnabled())
            graphic->Populate(mesh, atlas, state.alpha);
    for (size_t i = 0; i < object.ChildCount(); ++i) PopulateTree(*object.GetChild(i), state, mesh, atlas);
}

}  // namespace

struct GlRenderer::Impl {
    Engine& engine;
    RenderStats stats;
    GlSceneShading sceneShading;
    GLuint uiProgram = 0, lineProgram = 0;
    // Frames are drawn straight into the window. A picture to read back (a screenshot, a pixel)
    // is drawn again into this frame of our own, whose contents stay defined whatever the window
    // system does with its buffers after a swap; it is made on the first read.
    GLuint fbo = 0, colourTexture = 0, depthBuffer = 0;
    int frameWidth = 0, frameHeight = 0;
    int windowWidth = 0, windowHeight = 0;  // the last frame drawn into the window (0: none yet)
    bool captured = false;                  // the frame buffer holds the picture of that frame
#ifndef __EMSCRIPTEN__
    // Signalled when the rasteriser has finished each of the last two frames, the older first.
    // A frame waits for the one before the last before it draws: the frame just drawn is
    // rasterised while the game updates and draws the next, and no more frames queue up (a
    // software rasteriser lets them pile up to several frames of lag, then stalls for all of them
    // at once). A browser paces its frames itself and does not allow the wait.
    std::array<GLsync, 2> framesInFlight{};
#endif
    std::unordered_map<uint64_t, GpuMesh> meshes;   // by Mesh::Id()
    std::unordered_map<uint64_t, GpuMesh> skinned;  // by renderer InstanceId()
    std::unordered_map<uint64_t, GpuInstances> instanced;  // by renderer InstanceId()
    std::vector<InstanceData> instanceData;
    std::vector<float> interleaved;
    std::vector<Camera*> cameras;
    std::vector<Canvas*> canvases;
    std::vector<std::pair<size_t, size_t>> canvasRanges;  // first quad, quad count
    UiMesh uiMesh;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    size_t uiQuadCapacity = 0;
    GLuint atlasTexture = 0;
    uint64_t atlasVersion = 0;
    GLuint lineVao = 0, lineVbo = 0;
    std::vector<LineVertex> lineVertices;
    struct DrawItem {
        GpuMesh* gpu;
        const Material* material;
        Mat4 model;
        bool castShadows;
        Vec3 centre;  // bounding sphere in world space
        float radius;
        Vec3 low, high;  // box in world space
        bool inShadowMap;
        const GpuInstances* instances = nullptr;  // set for an instanced mesh: one draw of them all
        float drawDistance = std::numeric_limits<float>::infinity();  // an instanced mesh's
    };
    std::vector<DrawItem> items;
    std::vector<std::pair<float, uint32_t>> drawOrder;  // a camera's sort key, item index
    static constexpr int kShadowSize = 1024;
    static constexpr float kShadowDistance = 45;  // how far ahead of the camera shadows reach
    float shadowDepthRange = 1;                    // world units the shadow map's depth spans
    GLuint depthProgram = 0, instancedDepthProgram = 0, shadowFbo = 0, shadowTexture = 0;
    Mat4 lightViewProjection{1.0f};
    bool shadowsOn = false;
    GlParticleBatch particleBatch;

    explicit Impl(Engine& e) : engine(e) {}

    // Uniform locations, asked of GL once per program and name and kept: the names are string
    // literals, so the literal's address is the key and a draw never compares or looks up text.
    struct UniformSlot {
        GLuint program;
        const char* name;
        GLint location;
    };
    std::vector<UniformSlot> uniformSlots;
    template <size_t N>
    GLint U(GLuint program, const char (&name)[N]) {
        for (const UniformSlot& slot : uniformSlots)
            if (slot.name == name && slot.program == program) return slot.location;
        const GLint location = glGetUniformLocation(program, name);
        uniformSlots.push_back({program, name, location});
        return location;
    }

    void EnsureFrame(int width, int height) {
        if (width == frameWidth && height == frameHeight && fbo) return;
        DeleteFrame();
        frameWidth = width;
        frameHeight = height;
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        // Depth alone: nothing draws with a stencil, and clearing depth beside one would keep it.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &colourTexture);
        glBindTexture(GL_TEXTURE_2D, colourTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frameWidth, frameHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("the off-screen frame buffer is incomplete");
    }

    void DeleteFrame() {
        if (!fbo) return;
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &colourTexture);
        glDeleteRenderbuffers(1, &depthBuffer);
        fbo = colourTexture = depthBuffer = 0;
    }

    // Waits until the frame before the last is rasterised; with `all`, the last one too.
    void WaitForFrames(bool all) {
#ifndef __EMSCRIPTEN__
        for (size_t i = 0; i < (all ? framesInFlight.size() : 1); ++i) {
            if (GLsync oldest = framesInFlight[0]) {
                glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);  // a second at most
                glDeleteSync(oldest);
            }
            framesInFlight[0] = framesInFlight[1];
            framesInFlight[1] = nullptr;
        }
#else
        (void)all;
#endif
    }

    // A frame for the window; it starts rasterising at once, while the game goes on.
    void Render(int width, int height) {
        if (width <= 0 || height <= 0) {
            stats = RenderStats{};
            return;
        }
        WaitForFrames(false);
        Draw(0, width, height);
        windowWidth = width;
        windowHeight = height;
        captured = false;
#ifndef __EMSCRIPTEN__
        framesInFlight[1] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
#endif
    }

    // The picture of the last frame drawn into the window, in our own frame buffer to read back;
    // false when no frame has been drawn. The scene drawn again before it changes gives the same
    // picture; it is drawn once however many reads follow.
    bool Capture() {
        if (windowWidth == 0) return false;
        if (captured) return true;
        EnsureFrame(windowWidth, windowHeight);
        Draw(fbo, windowWidth, windowHeight);
        captured = true;
        return true;
    }

    static void SetupMeshLayout(GpuMesh& gpu) {
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    }

    void Upload(GpuMesh& gpu, std::span<const Vec3> positions, std::span<const Vec3> normals,
                const std::vector<uint32_t>& indices, bool uploadIndices) {
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
            SetupMeshLayout(gpu);
        }
        interleaved.resize(positions.size() * 6);
        Vec3 low(0), high(0);
        if (!positions.empty()) low = high = positions[0];
        for (const Vec3& p : positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        gpu.low = low;
        gpu.high = high;
        const Vec3 centre = (low + high) * 0.5f;
        gpu.radius = 0;
        for (const Vec3& p : positions) gpu.radius = std::max(gpu.radius, glm::distance(centre, p));
        for (size_t i = 0; i < positions.size(); ++i) {
            const Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
            float* v = &interleaved[i * 6];
            v[0] = positions[i].x, v[1] = positions[i].y, v[2] = positions[i].z;
            v[3] = n.x, v[4] = n.y, v[5] = n.z;
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        const auto bytes = static_cast<GLsizeiptr>(interleaved.size() * sizeof(float));
        if (positions.size() > gpu.vertexCapacity) {
            glBufferData(GL_ARRAY_BUFFER, bytes, interleaved.data(), GL_DYNAMIC_DRAW);
            gpu.vertexCapacity = positions.size();
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, interleaved.data());
        }
        if (uploadIndices) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                         indices.data(), GL_STATIC_DRAW);
            gpu.indexCount = static_cast<GLsizei>(indices.size());
        }
    }

    // What every mesh of a camera's view shares: the camera, the light, ambient, fog, the shadow
    // map. Set on each program once per camera, when its first mesh is drawn.
    void SetFrameUniforms(GLuint program, SceneShading shading, const Camera& camera, const Mat4& viewProjection) {
        auto& registry = engine.Service<RenderRegistry>();
        // Without a RenderSettings in the scene: its defaults (read once, so no frame allocates).
        static const struct Defaults {
            Rgba ambient, fogColour;
            bool fog;
            float fogStart, fogEnd;
        } fallback = [] {
            RenderSettings d;
            return Defaults{d.ambient, d.fogColour, d.fog, d.fogStart, d.fogEnd};
        }();
        const RenderSettings* scene = registry.settings.empty() ? nullptr : registry.settings.front();
        const Rgba fogColour = scene ? scene->fogColour : fallback.fogColour;
        const bool fog = scene ? scene->fog : fallback.fog;
        const float fogStart = scene ? scene->fogStart : fallback.fogStart;
        const float fogEnd = scene ? scene->fogEnd : fallback.fogEnd;
        glUniformMatrix4fv(U(program, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        // Fog by depth along the camera's forward axis, 0 at its start and 1 at its end (all 0
        // without fog): one plane the vertex shader evaluates.
        const Vec3 eye = camera.GetTransform()->Position();
        const Vec3 forward = camera.GetTransform()->Forward();
        const float perUnit = fog ? 1.0f / std::max(fogEnd - fogStart, 0.001f) : 0.0f;
        const Vec3 fogAxis = forward * perUnit;
        glUniform4f(U(program, "uFogPlane"), fogAxis.x, fogAxis.y, fogAxis.z,
                    -(glm::dot(eye, forward) + fogStart) * perUnit);
        glUniform3f(U(program, "uFogColour"), fogColour.r, fogColour.g, fogColour.b);
        if (shading == SceneShading::AnimatedEmissive)
            glUniform1f(U(program, "uTime"), static_cast<float>(engine.GetTime().GameTime()));
        if (shading != SceneShading::Lit && shading != SceneShading::LitShadowed) return;
        Vec3 direction = glm::normalize(Vec3(0.3f, -1, 0.5f));
        Vec3 lightColour(0.9f);
        for (Light* light : registry.lights) {
            direction = light->GetTransform()->Forward();
            lightColour = Vec3(light->colour.r, light->colour.g, light->colour.b) * light->intensity;
            break;
        }
        const Rgba ambient = scene ? scene->ambient : fallback.ambient;
        glUniform3fv(U(program, "uLightDirection"), 1, glm::value_ptr(direction));
        glUniform3fv(U(program, "uLightColour"), 1, glm::value_ptr(lightColour));
        glUniform3f(U(program, "uAmbient"), ambient.r, ambient.g, ambient.b);
        if (shading != SceneShading::LitShadowed) return;
        glUniformMatrix4fv(U(program, "uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        glUniform1i(U(program, "uShadowMap"), 1);
        // The comparison's bias in world units, more on surfaces the light grazes: 0.4 to 0.08.
        glUniform2f(U(program, "uShadowBias"), 0.4f / shadowDepthRange, 0.08f / shadowDepthRange);
        glUniform1f(U(program, "uShadowTexel"), 0.5f / static_cast<float>(kShadowSize));
    }

    void SetMaterial(GLuint program, SceneShading shading, const Material& material, const Mat4& model) {
        glUniform4f(U(program, "uColour"), material.colour.r, material.colour.g, material.colour.b,
                    material.colour.a);
        glUniformMatrix4fv(U(program, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
        switch (shading) {
            case SceneShading::Lit:
            case SceneShading::LitShadowed: {
                const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
                glUniformMatrix3fv(U(program, "uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
                break;
            }
            case SceneShading::Emissive:
                glUniform1f(U(program, "uEmission"), material.emission);
                break;
            case SceneShading::AnimatedEmissive: {
                // The moving glow of an animated emissive material, timed by game time.
                const EmissiveAnimation& animation = material.emissiveAnimation;
                glUniform1f(U(program, "uEmission"), material.emission);
                glUniform3f(U(program, "uColourA"), animation.colourA.r, animation.colourA.g, animation.colourA.b);
                glUniform3f(U(program, "uColourB"), animation.colourB.r, animation.colourB.g, animation.colourB.b);
                glUniform1f(U(program, "uNoiseScale"), animation.scale);
                glUniform1f(U(program, "uNoiseSpeed"), animation.speed);
                break;
            }
        }
    }

    void AddItem(GpuMesh& gpu, const Material& material, const Mat4& model, bool castShadows) {
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                      glm::length(Vec3(model[2]))});
        // The world box around the turned mesh box: each world axis takes the absolute share of
        // every mesh axis.
        const Vec3 centre = Vec3(model * Vec4((gpu.low + gpu.high) * 0.5f, 1));
        const Vec3 half = (gpu.high - gpu.low) * 0.5f;
        Vec3 extent(0);
        for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vec3(model[axis])) * half[axis];
        items.push_back({&gpu, &material, model, castShadows, centre, gpu.radius * scale, centre - extent,
                         centre + extent, false});
    }

    // Uploads what changed and lists this frame's meshes: static meshes once per version, skinned
    // ones deformed once per frame whatever the number of cameras.
    void PrepareMeshes() {
        auto& registry = engine.Service<RenderRegistry>();
        items.clear();
        for (MeshRenderer* renderer : registry.meshRenderers) {
            auto* filter = renderer->GetComponent<MeshFilter>();
            if (!filter) continue;
            const Mesh* mesh = filter->GetMesh().get();
            if (!mesh || mesh->indices.empty()) continue;
            GpuMesh& gpu = meshes[mesh->Id()];
            gpu.used = true;
            if (gpu.version != mesh->Version()) {
                Upload(gpu, mesh->positions, mesh->normals, mesh->indices, true);
                gpu.version = mesh->Version();
            }
            AddItem(gpu, renderer->material, renderer->GetTransform()->LocalToWorldMatrix(), renderer->castShadows);
        }
        for (SkinnedMeshRenderer* renderer : registry.skinnedRenderers) {
            const Mesh& mesh = *renderer->GetMesh();
            if (mesh.indices.empty()) continue;
            renderer->Deform();
            GpuMesh& gpu = skinned[renderer->InstanceId()];
            const bool firstUpload = gpu.version != mesh.Version();
            Upload(gpu, renderer->DeformedPositions(), renderer->DeformedNormals(), mesh.indices,
                   firstUpload);
            gpu.version = mesh.Version();
            gpu.used = true;
            AddItem(gpu, renderer->material, Mat4(1), renderer->castShadows);
        }
        for (InstancedMeshRenderer* renderer : registry.instancedRenderers) {
            const Mesh* mesh = renderer->GetMesh().get();
            if (!mesh || mesh->indices.empty() || renderer->Instances().empty()) continue;
            GpuMesh& gpu = meshes[mesh->Id()];
            gpu.used = true;
            if (gpu.version != mesh->Version()) {
                Upload(gpu, mesh->positions, mesh->normals, mesh->indices, true);
                gpu.version = mesh->Version();
            }
            GpuInstances& set = instanced[renderer->InstanceId()];
            set.used = true;
            UploadInstances(set, gpu, *renderer);
            AddInstancedItem(gpu, set, *renderer);
        }
    }

    // The instances of a renderer into its own buffer (again only when they changed), read by a
    // vertex array of its own over the mesh's buffers.
    void UploadInstances(GpuInstances& set, const GpuMesh& gpu, const InstancedMeshRenderer& renderer) {
        if (!set.vao) {
            glGenVertexArrays(1, &set.vao);
            glGenBuffers(1, &set.instanceVbo);
        }
        if (set.meshVbo != gpu.vbo) {
            glBindVertexArray(set.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                                  reinterpret_cast<const void*>(3 * sizeof(float)));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
            glBindBuffer(GL_ARRAY_BUFFER, set.instanceVbo);
            for (GLuint column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(2 + column);
                glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                      reinterpret_cast<const void*>(column * 4 * sizeof(float)));
                glVertexAttribDivisor(2 + column, 1);
            }
            glEnableVertexAttribArray(6);
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<const void*>(offsetof(InstanceData, colour)));
            glVertexAttribDivisor(6, 1);
            set.meshVbo = gpu.vbo;
        }
        if (set.version == renderer.Version()) return;
        const auto& instances = renderer.Instances();
        instanceData.resize(instances.size());
        for (size_t i = 0; i < instances.size(); ++i) {
            std::copy_n(glm::value_ptr(instances[i].transform), 16, instanceData[i].transform);
            const Rgba& c = instances[i].colour;
            instanceData[i].colour[0] = c.r, instanceData[i].colour[1] = c.g;
            instanceData[i].colour[2] = c.b, instanceData[i].colour[3] = c.a;
        }
        glBindBuffer(GL_ARRAY_BUFFER, set.instanceVbo);
        const auto bytes = static_cast<GLsizeiptr>(instanceData.size() * sizeof(InstanceData));
        if (instances.size() > set.capacity) {
            glBufferData(GL_ARRAY_BUFFER, bytes, instanceData.data(), GL_STATIC_DRAW);
            set.capacity = instances.size();
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData.data());
        }
        set.count = static_cast<GLsizei>(instances.size());
        set.version = renderer.Version();
    }

    // An instanced renderer is one item, culled and sorted by the box around all its instances.
    void AddInstancedItem(GpuMesh& gpu, const GpuInstances& set, const InstancedMeshRenderer& renderer) {
        const Mat4 model = renderer.GetTransform()->LocalToWorldMatrix();
        const Vec3 centre = Vec3(model * Vec4((renderer.BoundsLow() + renderer.BoundsHigh()) * 0.5f, 1));
        const Vec3 half = (renderer.BoundsHigh() - renderer.BoundsLow()) * 0.5f;
        Vec3 extent(0);
        for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vec3(model[axis])) * half[axis];
        items.push_back({&gpu, &renderer.material, model, renderer.castShadows, centre, glm::length(extent),
                         centre - extent, centre + extent, false, &set, renderer.drawDistance});
    }

    // Places the shadow map over what the camera sees and marks the casters to draw into it; false
    // when no lit surface in view can be shaded.
    bool FitShadowMap(const Camera& camera, const Vec3& lightDirection) {
        const Frustum view(camera.ProjectionMatrix() * camera.ViewMatrix());
        float lowY = std::numeric_limits<float>::max(), highY = std::numeric_limits<float>::lowest();
        for (const DrawItem& item : items)
            if (ShadingOf(*item.material, true) == SceneShading::LitShadowed && view.MaySee(item.centre, item.radius)) {
                lowY = std::min(lowY, item.low.y);
                highY = std::max(highY, item.high.y);
            }
        if (lowY > highY) return false;
        const Mat4 slice = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), camera.Aspect(), camera.nearClip,
                                                 std::min(camera.farClip, kShadowDistance)) *
                           camera.ViewMatrix();
        ShadowFit fit(slice, lightDirection, lowY, highY);
        if (fit.Empty()) return false;
        for (DrawItem& item : items) {
            item.inShadowMap = item.castShadows && fit.AddCaster(item.low, item.high);
            if (item.castShadows && !item.inShadowMap) ++stats.culled;
        }
        lightViewProjection = fit.ViewProjection(kShadowSize);
        shadowDepthRange = fit.DepthRange();
        return true;
    }

    // The first light that casts shadows; null when none does.
    const Light* ShadowLight() {
        for (Light* light : engine.Service<RenderRegistry>().lights) return light->shadows ? light : nullptr;
        return nullptr;
    }

    // Depth of the shadow casters as the light sees them, over the part of the ground the camera
    // sees; the lit shader compares against it.
    void ShadowPass(const Camera& camera) {
        shadowsOn = false;
        const Light* light = ShadowLight();
        if (!light || items.empty()) return;
        if (!shadowFbo) {
            glGenFramebuffers(1, &shadowFbo);
            glGenTextures(1, &shadowTexture);
            glBindTexture(GL_TEXTURE_2D, shadowTexture);
            // 16 bits over the fitted depth span are steps of a millimetre or so, far below the
            // comparison's bias, at half the memory to clear and read of 24 bits.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_SHORT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
#ifdef PUFFRUN_GLES
            // ES 3.0 has no border colour: outside the map the edge texels answer.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
            const float white[4] = {1, 1, 1, 1};
            glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
#endif
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
#ifdef PUFFRUN_GLES
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
#else
            glDrawBuffer(GL_NONE);
#endif
            glReadBuffer(GL_NONE);
        }
        if (!FitShadowMap(camera, light->GetTransform()->Forward())) return;
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        for (GLuint program : {instancedDepthProgram, depthProgram}) {
            glUseProgram(program);
            glUniformMatrix4fv(U(program, "uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        }
        glEnable(GL_CULL_FACE);
        glUseProgram(instancedDepthProgram);
        for (const DrawItem& item : items) {
            if (!item.inShadowMap || !item.instances) continue;
            glUniformMatrix4fv(U(instancedDepthProgram, "uObjectModel"), 1, GL_FALSE, glm::value_ptr(item.model));
            glBindVertexArray(item.instances->vao);
            glDrawElementsInstanced(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr, item.instances->count);
            ++stats.drawCalls;
        }
        glUseProgram(depthProgram);
        for (const DrawItem& item : items) {
            if (!item.inShadowMap || item.instances) continue;
            glUniformMatrix4fv(U(depthProgram, "uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
            glBindVertexArray(item.gpu->vao);
            glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
        }
        glDisable(GL_CULL_FACE);
        shadowsOn = true;
    }

    // How deep in front of the camera the fog is full; beyond any mesh without fog.
    float FullFogDepth() {
        const auto& settings = engine.Service<RenderRegistry>().settings;
        if (settings.empty()) return std::numeric_limits<float>::max();
        const RenderSettings& scene = *settings.front();
        return scene.fog ? std::max(scene.fogEnd, scene.fogStart) : std::numeric_limits<float>::max();
    }

    // The meshes the camera may see, nearest first, so the depth test turns away the hidden
    // pixels of what comes later before they are shaded. A mesh counts by the far side of its
    // bounding sphere: a wide ground piece, whose centre may lie close, goes after what stands on it.
    void SortForCamera(const Camera& camera, const Mat4& viewProjection) {
        const Frustum frustum(viewProjection);
        const Vec3 eye = camera.GetTransform()->Position();
        const Vec3 forward = camera.GetTransform()->Forward();
        drawOrder.clear();
        const float fogFull = FullFogDepth();
        for (size_t i = 0; i < items.size(); ++i) {
            const DrawItem& item = items[i];
            // Scenery wholly in the full fog would only be drawn in the fog's colour, and beyond its
            // draw distance would cover a pixel or two.
            const bool tooFar = item.instances && glm::dot(item.centre - eye, forward) - item.radius >
                                                      std::min(fogFull, item.drawDistance);
            if (tooFar || !frustum.MaySee(item.centre, item.radius)) {
                ++stats.culled;
                continue;
            }
            drawOrder.emplace_back(glm::dot(item.centre - eye, forward) + item.radius, static_cast<uint32_t>(i));
        }
        std::sort(drawOrder.begin(), drawOrder.end());
    }

    // All the instances of one instanced item in one draw.
    void DrawInstanced(const DrawItem& item, SceneShading shading, const Camera& camera, const Mat4& viewProjection,
                       std::array<bool, kSceneShadingCount>& prepared, GLuint& current) {
        const GLuint program = sceneShading.InstancedProgram(shading);
        if (program != current) {
            glUseProgram(program);
            current = program;
        }
        if (!prepared[static_cast<size_t>(shading)]) {
            SetFrameUniforms(program, shading, camera, viewProjection);
            prepared[static_cast<size_t>(shading)] = true;
        }
        const Material& material = *item.material;
        glUniform4f(U(program, "uMaterialColour"), material.colour.r, material.colour.g, material.colour.b,
                    material.colour.a);
        glUniformMatrix4fv(U(program, "uObjectModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        if (shading == SceneShading::Emissive || shading == SceneShading::AnimatedEmissive)
            glUniform1f(U(program, "uEmission"), material.emission);
        if (shading == SceneShading::AnimatedEmissive) {
            const EmissiveAnimation& animation = material.emissiveAnimation;
            glUniform3f(U(program, "uColourA"), animation.colourA.r, animation.colourA.g, animation.colourA.b);
            glUniform3f(U(program, "uColourB"), animation.colourB.r, animation.colourB.g, animation.colourB.b);
            glUniform1f(U(program, "uNoiseScale"), animation.scale);
            glUniform1f(U(program, "uNoiseSpeed"), animation.speed);
        }
        glBindVertexArray(item.instances->vao);
        glDrawElementsInstanced(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr, item.instances->count);
        ++stats.drawCalls;
        ++stats.instancedDrawCalls;
        stats.instances += item.instances->count;
        stats.triangles += item.gpu->indexCount / 3 * item.instances->count;
    }

    void DrawScene(const Camera& camera) {
        const Mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
        SortForCamera(camera, viewProjection);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glActiveTexture(GL_TEXTURE0);
        std::array<bool, kSceneShadingCount> prepared{};
        GLuint current = 0;
        std::array<bool, kSceneShadingCount> preparedInstanced{};
        for (const auto& [key, index] : drawOrder) {
            const DrawItem& item = items[index];
            const SceneShading shading = ShadingOf(*item.material, shadowsOn);
            if (item.instances) {
                DrawInstanced(item, shading, camera, viewProjection, preparedInstanced, current);
                continue;
            }
            const GLuint program = sceneShading.Program(shading);
            if (program != current) {
                glUseProgram(program);
                current = program;
            }
            if (!prepared[static_cast<size_t>(shading)]) {
                SetFrameUniforms(program, shading, camera, viewProjection);
                prepared[static_cast<size_t>(shading)] = true;
            }
            SetMaterial(program, shading, *item.material, item.model);
            glBindVertexArray(item.gpu->vao);
            glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
            stats.triangles += item.gpu->indexCount / 3;
        }
    }

    void DrawUi(int width, int height) {
        auto* registry = engine.FindService<UiRegistry>();
        if (!registry) return;
        registry->LayoutAll();
        registry->SortedRootCanvases(canvases);
        UiAtlas& atlas = engine.Service<UiAtlas>();
        uiMesh.Clear();
        canvasRanges.clear();
        for (Canvas* canvas : canvases) {
            size_t first = uiMesh.QuadCount();
            CanvasGroup::State outside;
            if (SceneObject* parent = canvas->GetSceneObject()->Parent())
                outside = CanvasGroup::Resolve(*parent);
            PopulateTree(*canvas->GetSceneObject(), outside, uiMesh, atlas);
            canvasRanges.emplace_back(first, uiMesh.QuadCount() - first);
        }
        if (uiMesh.vertices.empty()) return;
        if (atlas.Version() != atlasVersion) {
            glBindTexture(GL_TEXTURE_2D, atlasTexture);
            auto [first, end] = atlas.TakeDirtyRows();
            if (atlasVersion == 0) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, UiAtlas::kSize, UiAtlas::kSize, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, atlas.Pixels().data());
            } else if (end > first) {
                // Only the rows that new pictures or glyphs went into.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, UiAtlas::kSize, end - first, GL_RGBA,
                                GL_UNSIGNED_BYTE,
                                atlas.Pixels().data() + static_cast<size_t>(first) * UiAtlas::kSize * 4);
            }
            atlasVersion = atlas.Version();
        }
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        if (uiMesh.QuadCount() > uiQuadCapacity) {
            uiQuadCapacity = std::max(uiMesh.QuadCount(), uiQuadCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiQuadCapacity * 4 * sizeof(UiVertex)),
                         nullptr, GL_DYNAMIC_DRAW);
            std::vector<uint32_t> indices(uiQuadCapacity * 6);
            for (uint32_t q = 0; q < uiQuadCapacity; ++q) {
                const uint32_t b = q * 4;
                const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
                std::copy(quad, quad + 6, &indices[q * 6]);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                         indices.data(), GL_STATIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(uiMesh.vertices.size() * sizeof(UiVertex)),
                        uiMesh.vertices.data());
        glUseProgram(uiProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glUniform1i(U(uiProgram, "uAtlas"), 0);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
        for (size_t c = 0; c < canvases.size(); ++c) {
            auto [first, count] = canvasRanges[c];
            if (count == 0) continue;
            const Mat4 viewProjection = canvases[c]->ViewProjection(screen);
            glUniformMatrix4fv(U(uiProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
            ++stats.drawCalls;
            ++stats.uiDrawCalls;
            stats.triangles += static_cast<int>(count * 2);
        }
        glDisable(GL_BLEND);
    }

    void DrawLines(const Camera* camera) {
        auto* lines = engine.FindService<DebugLines>();
        if (!lines || lines->Lines().empty() || !camera) return;
        lineVertices.clear();
        for (const auto& line : lines->Lines()) {
            Vec4 c(line.colour.r, line.colour.g, line.colour.b, line.colour.a);
            lineVertices.push_back({line.from, c});
            lineVertices.push_back({line.to, c});
        }
        glUseProgram(lineProgram);
        const Mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
        glUniformMatrix4fv(U(lineProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices.size() * sizeof(LineVertex)),
                     lineVertices.data(), GL_STREAM_DRAW);
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices.size()));
        ++stats.drawCalls;
    }

    // Everything of a frame into `target` (0: the window).
    void Draw(GLuint target, int width, int height) {
        stats = RenderStats{};
        glDepthMask(GL_TRUE);
        auto& registry = engine.Service<RenderRegistry>();
        cameras.assign(registry.cameras.begin(), registry.cameras.end());
        // Insertion sort: stable like std::stable_sort but without its temporary buffer.
        for (size_t i = 1; i < cameras.size(); ++i)
            for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
                std::swap(cameras[j], cameras[j - 1]);
        for (auto& [mesh, gpu] : meshes) gpu.used = false;
        for (auto& [renderer, gpu] : skinned) gpu.used = false;
        for (auto& [renderer, set] : instanced) set.used = false;
        const Camera* sceneCamera = nullptr;
        for (Camera* camera : cameras)
            if (camera->drawScene) {
                sceneCamera = camera;
                break;
            }
        PrepareMeshes();
        particleBatch.Prepare(registry, sceneCamera);
        if (sceneCamera) ShadowPass(*sceneCamera);
        // The frame is cleared after the shadow map is drawn, so that the clear and the cameras'
        // own clears come together before anything is drawn into it and fill it once.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (Camera* camera : cameras) {
            Vec4 rect = camera->PixelRect();
            glViewport(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y), static_cast<GLsizei>(rect.z),
                       static_cast<GLsizei>(rect.w));
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(rect.x), static_cast<GLint>(rect.y), static_cast<GLsizei>(rect.z),
                      static_cast<GLsizei>(rect.w));
            // A camera that draws no meshes leaves depth alone: the canvases ignore it.
            const GLbitfield depth = camera->drawScene ? GL_DEPTH_BUFFER_BIT : 0;
            if (camera->clear == CameraClear::SolidColour) {
                glClearColor(camera->clearColour.r, camera->clearColour.g, camera->clearColour.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | depth);
            } else if (camera->clear == CameraClear::DepthOnly && depth) {
                glClear(depth);
            }
            glDisable(GL_SCISSOR_TEST);
            if (!camera->drawScene) continue;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glEnable(GL_CULL_FACE);
            DrawScene(*camera);
            glDisable(GL_CULL_FACE);
            particleBatch.Draw(*camera, stats);
        }
        glViewport(0, 0, width, height);
        DrawUi(width, height);
        DrawLines(sceneCamera);
        // Buffers of meshes and skinned renderers that went away are released.
        ReleaseUnused(meshes);
        ReleaseUnused(skinned);
        ReleaseUnused(instanced);
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

GlRenderer::GlRenderer(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    Impl& r = *impl_;
    // Meshes and their shadows are drawn without the faces that look away (a closed mesh's far
    // side, hidden anyway), which halves their triangles. The meshes wind counter-clockwise seen
    // from the front in the engine's left-handed space, which lands clockwise on the screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    r.uiProgram = LinkShaderProgram(kUiVertex, kUiFragment);
    r.lineProgram = LinkShaderProgram(kLineVertex, kLineFragment);
    r.depthProgram = LinkShaderProgram(kDepthVertex, kDepthFragment);
    r.instancedDepthProgram = LinkShaderProgram(kInstancedDepthVertex, kDepthFragment);

    glGenVertexArrays(1, &r.uiVao);
    glGenBuffers(1, &r.uiVbo);
    glGenBuffers(1, &r.uiIbo);
    glBindVertexArray(r.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.uiVbo);
    // The UI vertex's attributes, in the order of the UI shader's locations.
    struct UiAttribute {
        GLint size;
        GLenum type;
        GLboolean normalised;
        size_t offset;
    };
    const UiAttribute uiAttributes[] = {
        {3, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position)},
        {2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv)},
        {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, colour)},
        {2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, edges)},
        {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, outlineColour)},
        {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, shadowColour)},
        {2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shadowUv)},
    };
    for (GLuint location = 0; location < std::size(uiAttributes); ++location) {
        const UiAttribute& a = uiAttributes[location];
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, a.size, a.type, a.normalised, sizeof(UiVertex),
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.uiIbo);

    glGenVertexArrays(1, &r.lineVao);
    glGenBuffers(1, &r.lineVbo);
    glBindVertexArray(r.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.lineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(offsetof(LineVertex, colour)));
    glBindVertexArray(0);

    glGenTextures(1, &r.atlasTexture);
    glBindTexture(GL_TEXTURE_2D, r.atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlRenderer::~GlRenderer() {
    Impl& r = *impl_;
    for (auto& [mesh, gpu] : r.meshes) DeleteMesh(gpu);
    for (auto& [renderer, gpu] : r.skinned) DeleteMesh(gpu);
    for (auto& [renderer, set] : r.instanced) {
        glDeleteVertexArrays(1, &set.vao);
        glDeleteBuffers(1, &set.instanceVbo);
    }
    glDeleteProgram(r.uiProgram);
    glDeleteProgram(r.lineProgram);
    glDeleteProgram(r.depthProgram);
    glDeleteProgram(r.instancedDepthProgram);
    if (r.shadowFbo) {
        glDeleteFramebuffers(1, &r.shadowFbo);
        glDeleteTextures(1, &r.shadowTexture);
    }
    glDeleteVertexArrays(1, &r.uiVao);
    glDeleteBuffers(1, &r.uiVbo);
    glDeleteBuffers(1, &r.uiIbo);
    glDeleteVertexArrays(1, &r.lineVao);
    glDeleteBuffers(1, &r.lineVbo);
    glDeleteTextures(1, &r.atlasTexture);
    r.WaitForFrames(true);
    r.DeleteFrame();
}

void GlRenderer::Render(int width, int height) {
    impl_->Render(width, height);
}

const RenderStats& GlRenderer::LastStats() const {
    return impl_->stats;
}

uint32_t GlRenderer::ReadPixel(int x, int y) {
    if (!impl_->Capture()) return 0;
    uint8_t p[4] = {0, 0, 0, 0};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

bool GlRenderer::SaveScreenshot(const std::string& file, std::string* error) {
    Impl& r = *impl_;
    if (!r.Capture()) {
        if (error) *error = "no frame has been rendered";
        return false;
    }
    const int w = r.frameWidth, h = r.frameHeight;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the picture is opaque
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4)) {
        if (error) *error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace engine
