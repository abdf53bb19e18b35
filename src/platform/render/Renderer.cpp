/*
 * Draws the scene in stages through offscreen targets. DrawFrame makes sure of the context, and
 * DrawInto collects the scene, has DrawCameras draw shadows, sky and objects into the scene
 * target, resolves its samples, scales the result into the present target and puts the overlay on
 * top. The present target keeps the finished frame, which is copied to a host's window if there is
 * one and read back for screenshots. Pictures of single objects share the caches and shaders but
 * use targets and a scene list of their own, so they leave that frame alone.
 */
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/GlContext.h"
#include "platform/render/Light.h"
#include "platform/render/MeshCache.h"
#include "platform/render/ObjectImage.h"
#include "platform/render/OverlayPass.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/ScenePass.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/TextureCache.h"

namespace kestrova {

namespace {

// Indexed by quality level, columns in the order of QualityLevel's fields. A missing row would be
// zero-filled, and a render scale of 0 shrinks the 3D view to one pixel.
constexpr QualityLevel kLevels[Renderer::kQualityLevels] = {
    {1.0f, 4, 2048, 5, 45},
    {1.0f, 2, 1024, 1, 30},
    {1.0f, 0, 0, 0, 0},
    {0.75f, 0, 0, 0, 0},
};

// Caches are swept for removed meshes and idle images this often (frames).
constexpr uint64_t kCollectEvery = 60;

// Pictures of single objects: four samples against jagged edges, and a sun over the viewer's right.
constexpr int kObjectImageSamples = 4;
const Quat kObjectImageSun = Quat::Euler(40, 160, 0);

// GL's first row is the bottom one; images start at the top.
void ReadRowsTopFirst(int width, int height, std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    size_t stride = static_cast<size_t>(width) * 4;
    rgba.resize(rows.size());
    // With a height of 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rgba[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
    }
}

// Without a light in the scene: a morning sun from behind the left shoulder.
const Quat kDefaultSun = Quat::Euler(50, 30, 0);

}  // namespace

// Everything that lives in the GL context, made and dropped as one, and always before the context
// itself goes. The image members are separate from the frame's so that RenderObjectImage neither
// resizes nor overwrites what the last frame left.
struct Renderer::Gpu {
    explicit Gpu(Log& log) : meshes(log), overlay(log) {}

    MeshCache meshes;
    TextureCache textures;
    ScenePass scene;
    ShadowMap shadow;
    OverlayPass overlay;
    RenderTarget sceneTarget;
    RenderTarget resolveTarget;
    RenderTarget presentTarget;
    RenderTarget imageTarget;
    RenderTarget imageResolve;
    FrameScene collected;
    FrameScene imageScene;
    int maxSamples = 0;
};

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() {
    // The destructors of gpu_ delete GL objects, which works only while their context exists and
    // is current; hence also the order of the two resets.
    if (context_) {
        context_->MakeCurrent();
    }
    gpu_.reset();
    context_.reset();
}

void Renderer::UseWindow(SDL_Window* window) {
    gpu_.reset();
    context_.reset();
    // Forgetting the old failure lets EnsureGpu try again, and clearing drawn_ makes ReadPixels
    // draw a new frame instead of reading a target that is gone.
    contextError_.clear();
    drawn_ = false;
    window_ = window;
}

bool Renderer::SetQuality(int level) {
    if (level < 0 || level >= kQualityLevels) {
        return false;
    }
    quality_ = level;
    return true;
}

QualityLevel Renderer::LevelOf(int level) {
    // Unlike SetQuality, this accepts any number: -1 gives level 0 and 9 gives level 3.
    return kLevels[std::clamp(level, 0, kQualityLevels - 1)];
}

uint64_t Renderer::MeshUploads() const {
    // The count belongs to the current Gpu, so it reads 0 after UseWindow until something is drawn
    // again.
    return gpu_ ? gpu_->meshes.UploadCount() : 0;
}

// Creates the context and GPU objects on first use; later calls only make the context current, as
// the host or another renderer may have switched it.
bool Renderer::EnsureGpu(std::string& error) {
    if (gpu_) {
        context_->MakeCurrent();
        return true;
    }
    // A failure is remembered, so a machine without GL does not retry and log on every frame.
    // UseWindow clears it.
    if (!contextError_.empty()) {
        error = contextError_;
        return false;
    }
    DriverAllocations driverAllocations;
    context_ = window_ ? GlContext::ForWindow(window_) : GlContext::CreateHidden(contextError_);
    if (context_) {
        context_->MakeCurrent();
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // Compares the first 11 characters, so "OpenGL ES 3.2" passes while "OpenGL ES 2.0" and
        // desktop version strings fail.
        if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
            contextError_ =
                std::string("the GL context is not OpenGL ES 3 (") + (version ? version : "none") + ")";
        }
    }
    if (contextError_.empty()) {
        // Stored in gpu_ only once every pass has initialised, so a non-null gpu_ means ready to
        // draw. On failure this local one is destroyed at the end of the block, while the context
        // still exists.
        auto gpu = std::make_unique<Gpu>(engine_.GetLog());
        if (gpu->scene.Init(contextError_) && gpu->shadow.Init(contextError_) &&
            gpu->overlay.Init(contextError_)) {
            glGetIntegerv(GL_MAX_SAMPLES, &gpu->maxSamples);
            gpu_ = std::move(gpu);
            return true;
        }
    }
    engine_.GetLog().Error("renderer: " + contextError_);
    gpu_.reset();
    context_.reset();
    error = contextError_;
    return false;
}

void Renderer::Render() {
    // Render cannot report a failure, so the message stops here; call DrawFrame to receive it.
    std::string error;
    DrawFrame(error);
}

bool Renderer::DrawFrame(std::string& error) {
    if (!EnsureGpu(error)) {
        return false;
    }
    const Screen& screen = engine_.GetScreen();
    // A screen of zero size still gets a 1x1 frame, since GL refuses empty attachments.
    int width = std::max(screen.Width(), 1), height = std::max(screen.Height(), 1);
    // Drivers build shader variants lazily at the first draw in each state, and keep them.
    DriverAllocations driverAllocations;
    if (!DrawInto(width, height, error)) {
        return false;
    }
    // A hidden context has nothing to show: the frame simply stays in presentTarget. A host's
    // window gets a copy, stretched with GL_LINEAR when its drawable size differs from the
    // screen's.
    if (context_->OwnsWindow()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        int outWidth = 0, outHeight = 0;
        context_->DrawableSize(outWidth, outHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->presentTarget.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, outWidth, outHeight, GL_COLOR_BUFFER_BIT,
                          width == outWidth && height == outHeight ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    drawn_ = true;
    // Counted only for frames that succeeded; the sweeps come after frames 60, 120 and so on.
    if (++frame_ % kCollectEvery == 0) {
        gpu_->meshes.Collect(frame_);
        gpu_->textures.Collect(frame_);
    }
    return true;
}

bool Renderer::DrawInto(int width, int height, std::string& error) {
    Gpu& gpu = *gpu_;
    QualityLevel level = LevelOf(quality_);
    // At scale 0.75 a 1366x768 screen gives 1024.5 by 576, rounded to 1025x576.
    int sceneWidth =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * level.renderScale)));
    int sceneHeight =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * level.renderScale)));
    int samples = std::min(level.msaaSamples, gpu.maxSamples);
    if (!gpu.presentTarget.Ensure(width, height, 0, false, error) ||
        !gpu.sceneTarget.Ensure(sceneWidth, sceneHeight, samples, true, error) ||
        (samples > 0 && !gpu.resolveTarget.Ensure(sceneWidth, sceneHeight, 0, false, error))) {
        return false;
    }
    stats_ = {};
    CollectScene(engine_, gpu.collected);
    DrawCameras(sceneWidth, sceneHeight);

    const RenderTarget* source = &gpu.sceneTarget;
    // GLES resolves multisampled buffers only between equal rectangles, so samples are resolved at
    // scene size first and scaling is a second blit.
    if (samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.sceneTarget.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.resolveTarget.Framebuffer());
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        source = &gpu.resolveTarget;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.presentTarget.Framebuffer());
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sceneWidth == width ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.presentTarget.Framebuffer());
    // Drawn after scaling, at full screen size, so text and panels stay sharp at a reduced render
    // scale.
    if (overlay_) {
        gpu.overlay.Draw(*overlay_, width, height, gpu.textures, frame_, stats_);
    }
    return true;
}

void Renderer::DrawCameras(int width, int height) {
    Gpu& gpu = *gpu_;
    const FrameScene& scene = gpu.collected;
    const Screen& screen = engine_.GetScreen();
    QualityLevel level = LevelOf(quality_);

    FrameLighting lighting;
    Quat sun = scene.light ? scene.light->GetTransform().Rotation() : kDefaultSun;
    // The light shines along its forward axis; negated, this points from the scene towards the
    // sun.
    lighting.sunDirection = -(sun * Vec3::Forward()).Normalized();
    Color sunColor = scene.light ? scene.light->color : Light{}.color;
    float intensity = scene.light ? std::max(scene.light->intensity, 0.0f) : 1.0f;
    lighting.sunColor = {sunColor.r * intensity, sunColor.g * intensity, sunColor.b * intensity};
    // The sun counts as visible until about 3 degrees below the horizon (sine 0.05).
    lighting.sunVisible = lighting.sunDirection.y > -0.05f;
    if (scene.settings) {
        lighting.atmosphere = scene.settings->atmosphere;
    }

    const Camera* shadowCamera = nullptr;
    // One shadow map serves all cameras and is fitted to a single view: the first main camera, or
    // the first camera if none is main. With A, B (main), C (main) it is B.
    for (const Camera* camera : scene.cameras) {
        if (camera->isMain || !shadowCamera) {
            shadowCamera = camera;
        }
        if (camera->isMain) {
            break;
        }
    }
    // The default sun casts shadows too; a light in the scene can turn them off.
    bool shadows = level.shadowMapSize > 0 && shadowCamera && (!scene.light || scene.light->shadows);
    if (shadows) {
        gpu.shadow.Draw(scene, shadowCamera->View(screen), sun, level.shadowDistance, level.shadowMapSize,
                        gpu.meshes, frame_, instancing_, stats_);
        lighting.shadowTaps = level.shadowTaps;
        lighting.shadowTexture = gpu.shadow.DepthTexture();
        lighting.shadowTexel = gpu.shadow.Texel();
        lighting.lightViewProjection = gpu.shadow.LightViewProjection();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, gpu.sceneTarget.Framebuffer());
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the depth mask and the scissor, so both are reset or parts of the old frame
    // would survive. With no camera, this fog colour is the whole 3D view.
    glDepthMask(GL_TRUE);
    const Color& clear = lighting.atmosphere.fogColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t i = 0; i < scene.cameras.size(); ++i) {
        CameraView view = scene.cameras[i]->View(screen);
        if (i == 0) {
            gpu.scene.DrawSky(view, lighting, stats_);
        } else {
            // Later cameras keep the colours drawn so far but drop the depth, so their objects
            // cover earlier ones whatever the distance.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        gpu.scene.DrawObjects(scene, view, lighting, gpu.meshes, gpu.textures, frame_, instancing_, stats_);
    }
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error) {
    if (!drawn_ && !DrawFrame(error)) {
        return false;
    }
    if (!EnsureGpu(error)) {
        return false;
    }
    const RenderTarget& target = gpu_->presentTarget;
    width = target.Width();
    height = target.Height();
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
    ReadRowsTopFirst(width, height, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

bool Renderer::RenderObjectImage(const GameObject& root, int size, Color background, OverlayImage& out,
                                 std::string& error) {
    // Checked before EnsureGpu, so a bad size does not create a context.
    if (size < 1 || size > kMaxObjectImage) {
        error = "a picture size of " + std::to_string(size) + " is outside 1 to " +
                std::to_string(kMaxObjectImage);
        return false;
    }
    if (!EnsureGpu(error)) {
        return false;
    }
    Gpu& gpu = *gpu_;
    FrameScene& scene = gpu.imageScene;
    // A call that failed after collecting leaves its objects in the list, so it is emptied first.
    scene.Clear();
    CollectObject(root, scene);
    std::vector<Vec3> points = ScenePoints(scene);
    if (points.empty()) {
        error = "\"" + root.Name() + "\" has nothing to draw";
        return false;
    }
    int samples = std::min(kObjectImageSamples, gpu.maxSamples);
    if (!gpu.imageTarget.Ensure(size, size, samples, true, error) ||
        (samples > 0 && !gpu.imageResolve.Ensure(size, size, 0, false, error))) {
        return false;
    }
    CameraView view = FramingView(points, size);

    FrameLighting lighting;
    lighting.sunDirection = -(kObjectImageSun * Vec3::Forward()).Normalized();
    lighting.sunColor = {1.05f, 1.0f, 0.95f};
    // Without fog, the distance FramingView chooses does not tint the object.
    lighting.atmosphere.fog = false;
    lighting.atmosphere.ambientSky = {0.55f, 0.58f, 0.62f};
    lighting.atmosphere.ambientGround = {0.32f, 0.3f, 0.27f};

    DriverAllocations driverAllocations;
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.imageTarget.Framebuffer());
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A local count, and frame_ is not advanced, so Stats() and the cache sweeps still follow real
    // frames only.
    RenderStats stats;
    gpu.scene.DrawObjects(scene, view, lighting, gpu.meshes, gpu.textures, frame_, instancing_, stats);
    const RenderTarget* source = &gpu.imageTarget;
    if (samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.imageTarget.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.imageResolve.Framebuffer());
        glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = &gpu.imageResolve;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, source->Framebuffer());
    ReadRowsTopFirst(size, size, out.rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Drawing may leave other alpha values behind; the picture is promised opaque, so every fourth
    // byte is set.
    for (size_t i = 3; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 255;
    }
    out.width = size;
    out.height = size;
    // Raised only on success, so a holder of `out` can tell new pixels from old ones of the same
    // size.
    ++out.version;
    scene.Clear();
    return true;
}

bool Renderer::Screenshot(const std::string& path, int& width, int& height, std::string& error) {
    if (path.empty()) {
        error = "no file name given";
        return false;
    }
    std::vector<uint8_t> rgba;
    if (!ReadPixels(rgba, width, height, error)) {
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Drops alpha: pixel 2 is read from bytes 8 to 10 and written to bytes 6 to 8.
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return PngFile::Write(path, width, height, rgb, error);
}

}  // namespace kestrova
