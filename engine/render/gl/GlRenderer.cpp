#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/DebugLines.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderScaleController.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlDebugLinePass.h"
#include "engine/render/gl/GlFrameTimer.h"
#include "engine/render/gl/GlFramesInFlight.h"
#include "engine/render/gl/GlLibrary.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlOffscreenFrame.h"
#include "engine/render/gl/GlParticleBatch.h"
#include "engine/render/gl/GlReadBack.h"
#include "engine/render/gl/GlScenePass.h"
#include "engine/render/gl/GlShadowPass.h"
#include "engine/render/gl/GlUiPass.h"
#include "engine/render/gl/GlUpscalePass.h"

namespace engine {

struct GlRenderer::Impl {
    Engine& engine;
    RenderStats stats;
    GlMeshCache meshes;
    GlShadowPass shadowPass;
    GlScenePass scenePass;
    GlParticleBatch particleBatch;
    GlUiPass uiPass;
    GlDebugLinePass linePass;
    GlUpscalePass upscalePass;
    std::vector<Camera*> cameras;
    // Frames are drawn straight into the window. A picture to read back (a screenshot, a pixel)
    // is drawn again into this frame of our own, whose contents stay defined whatever the window
    // system does with its buffers after a swap; it is made on the first read.
    GlOffscreenFrame readBackFrame;
    int windowWidth = 0, windowHeight = 0;  // the last frame drawn into the window (0: none yet)
    bool captured = false;                  // the read-back frame holds the picture of that frame
    // The 3D view at its scale, when that is under 1: two frames drawn in turns, so that a frame
    // draws into the one the rasteriser is not still scaling up for the frame before.
    std::array<GlOffscreenFrame, 2> sceneFrames;
    size_t sceneFrameTurn = 0;
    float fixedScale = 1;
    std::optional<RenderScaleController> dynamicScale;
    GlFrameTimer frameTimer;  // times the window's frames for the dynamic scale
    float frameScale = 1;     // the scale the last frame in the window was drawn at
    GlFramesInFlight framesInFlight;  // last, so that it waits for the frames before the rest goes

    explicit Impl(Engine& e) : engine(e), scenePass(e), uiPass(e) {}

    // A frame for the window; it starts rasterising at once, while the game goes on.
    void Render(int width, int height) {
        if (width <= 0 || height <= 0) {
            stats = RenderStats{};
            return;
        }
        framesInFlight.WaitForOlder();
        frameScale = fixedScale;
        if (dynamicScale) {
            GlFrameTimer::Sample sample;
            while (frameTimer.Next(sample)) dynamicScale->AddFrame(sample.seconds, sample.scale);
            frameScale = dynamicScale->Scale();
            frameTimer.Begin(frameScale);
        }
        Draw(0, width, height, frameScale);
        if (dynamicScale) frameTimer.End();
        windowWidth = width;
        windowHeight = height;
        captured = false;
        framesInFlight.Submit();
    }

    // The picture of the last frame drawn into the window, in our own frame buffer to read back;
    // false when no frame has been drawn. The scene drawn again before it changes gives the same
    // picture; it is drawn once however many reads follow.
    bool Capture() {
        if (windowWidth == 0) return false;
        if (captured) return true;
        readBackFrame.Ensure(windowWidth, windowHeight);
        Draw(readBackFrame.Fbo(), windowWidth, windowHeight, frameScale);
        captured = true;
        return true;
    }

    // The cameras in increasing depth, and the first that draws the scene (null: none does).
    const Camera* SortCameras() {
        cameras.assign(engine.Service<RenderRegistry>().cameras.begin(),
                       engine.Service<RenderRegistry>().cameras.end());
        // Insertion sort: stable like std::stable_sort but without its temporary buffer.
        for (size_t i = 1; i < cameras.size(); ++i)
            for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
                std::swap(cameras[j], cameras[j - 1]);
        for (Camera* camera : cameras)
            if (camera->drawScene) return camera;
        return nullptr;
    }

    // Each camera's clear and view, in its pixel rectangle of the frame bound now, which is
    // `scale` of the screen's size.
    void DrawCameras(Vec2 scale) {
        for (Camera* camera : cameras) {
            Vec4 rect = camera->PixelRect() * Vec4(scale, scale);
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
            scenePass.Draw(*camera, meshes.Items(), shadowPass, stats);
            glDisable(GL_CULL_FACE);
            particleBatch.Draw(*camera, stats);
        }
    }

    // Everything of a frame into `target` (0: the window), the 3D view at `scale`.
    void Draw(GLuint target, int width, int height, float scale) {
        stats = RenderStats{};
        glDepthMask(GL_TRUE);
        auto& registry = engine.Service<RenderRegistry>();
        const Camera* sceneCamera = SortCameras();
        meshes.Prepare(registry);
        particleBatch.Prepare(registry, sceneCamera);
        const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
        const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
        if (sceneCamera)
            shadowPass.Draw(registry, *sceneCamera, sceneHeight, meshes.Items(), stats);
        else
            shadowPass.Skip();
        // The frame is cleared after the shadow map is drawn, so that the clear and the cameras'
        // own clears come together before anything is drawn into it and fill it once.
        const bool scaled = sceneWidth != width || sceneHeight != height;
        GlOffscreenFrame& sceneFrame = sceneFrames[sceneFrameTurn];
        if (scaled) {
            sceneFrameTurn = 1 - sceneFrameTurn;
            sceneFrame.Ensure(sceneWidth, sceneHeight);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneFrame.Fbo() : target);
        glViewport(0, 0, sceneWidth, sceneHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawCameras(Vec2(static_cast<float>(sceneWidth) / static_cast<float>(width),
                         static_cast<float>(sceneHeight) / static_cast<float>(height)));
        glViewport(0, 0, width, height);
        if (scaled) {
            // Up to the window's size; nothing after this reads depth (the UI and lines ignore it).
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            upscalePass.Draw(sceneFrame.ColourTexture(), sceneWidth, sceneHeight, width, height);
        }
        uiPass.Draw(width, height, stats);
        linePass.Draw(engine.FindService<DebugLines>(), sceneCamera, stats);
        // Buffers of meshes and skinned renderers that went away are released.
        meshes.ReleaseUnused();
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

namespace {
// GL's functions are there only once the GL library is loaded, before the passes make anything.
Engine& WithGlLoaded(Engine& engine) {
#ifndef PUFFRUN_GLES
    std::string error;
    if (!LoadGlLibrary(&error)) throw std::runtime_error(error);
#endif
    return engine;
}
}  // namespace

GlRenderer::GlRenderer(Engine& engine) : impl_(std::make_unique<Impl>(WithGlLoaded(engine))) {
    // Meshes and their shadows are drawn without the faces that look away (a closed mesh's far
    // side, hidden anyway), which halves their triangles. The meshes wind counter-clockwise seen
    // from the front in the engine's left-handed space, which lands clockwise on the screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(int width, int height) {
    impl_->Render(width, height);
}

// The reference stays valid as long as the renderer, but its numbers are reset and counted anew by
// each Render.
const RenderStats& GlRenderer::LastStats() const {
    return impl_->stats;
}

uint32_t GlRenderer::ReadPixel(int x, int y) {
    if (!impl_->Capture()) return 0;
    return ReadFramePixel(impl_->readBackFrame.Fbo(), x, y);
}

void GlRenderer::SetRenderScale(float scale) {
    impl_->fixedScale = std::clamp(scale, RenderScaleController::kSteps.back(), 1.0f);
    impl_->dynamicScale.reset();
}

void GlRenderer::SetDynamicRenderScale(double refreshSeconds) {
    if (!GlFrameTimer::Supported()) return;
    // The game's update takes its share of each refresh too, on the same cores as the rasteriser
    // when it is a software one: the frames' drawing gets the rest.
    constexpr double kDrawShare = 0.75;
    impl_->dynamicScale.emplace(refreshSeconds * kDrawShare);
}

float GlRenderer::RenderScale() const {
    return impl_->frameScale;
}

bool GlRenderer::LastFrameDone() {
    return impl_->framesInFlight.LastDone();
}

bool GlRenderer::SaveScreenshot(const std::string& file, std::string* error) {
    Impl& r = *impl_;
    if (!r.Capture()) {
        if (error) *error = "no frame has been rendered";
        return false;
    }
    return SaveFramePng(r.readBackFrame.Fbo(), r.readBackFrame.Width(), r.readBackFrame.Height(), file, error);
}

}  // namespace engine
