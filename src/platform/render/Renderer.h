#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/math/Color.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/RenderStats.h"

struct SDL_Window;

namespace kestrova {

class Engine;
class GameObject;
class GlContext;

// What one quality level draws. Levels by index:
//   0 High      full render scale, 4x anti-aliasing, soft sun shadows from a 2048 map, 45 units out
//   1 Medium    full render scale, 2x anti-aliasing, shadows from a 1024 map, 30 units out
//   2 Low       full render scale, no anti-aliasing, no shadows
//   3 Very low  the 3D view at 3/4 of the screen's resolution, no anti-aliasing, no shadows
// Sky, ambient light and fog are drawn at every level.
struct QualityLevel {
    float renderScale;
    int msaaSamples;
    int shadowMapSize;  // 0: no shadows
    int shadowTaps;
    float shadowDistance;
};

// The engine's drawing module: each Render() draws every enabled camera (lowest depth first, the
// first one over the sky, later ones over it with a fresh depth buffer), then the overlay, to
// the screen's size. With a window (UseWindow) the frame goes to that window, and the host
// swaps; without one the renderer makes a hidden context of its own on first use, so screenshots
// work with no display.
class Renderer final : public EngineModule {
public:
    static constexpr int kQualityLevels = 4;

    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into `window`, whose GLES 3 context is current now and stays alive (with the window)
    // for as long as this renderer.
    void UseWindow(SDL_Window* window);

    // Chooses a quality level 0-3 (see QualityLevel); false and no change for other values.
    bool SetQuality(int level);
    int Quality() const { return quality_; }
    static QualityLevel LevelOf(int level);

    // Whether objects sharing a mesh and a material are drawn with one instanced draw call (on by
    // default). Off draws each one by itself: the same pixels, for comparison.
    void SetInstancing(bool on) { instancing_ = on; }
    bool Instancing() const { return instancing_; }

    // The list drawn over the 3D view from the next frame on; null draws none. Not owned: the
    // list must stay alive until it is replaced.
    void SetOverlay(const OverlayDrawList* overlay) { overlay_ = overlay; }

    void Render() override;
    // Draws the current state now; false with `error` when there is no GL context.
    bool DrawFrame(std::string& error);
    // The last drawn frame as RGBA rows from top to bottom (draws one first if there is none).
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height, std::string& error);
    // Writes the last drawn frame as a PNG; false with `error` for an empty path, no GL context
    // or a file that cannot be written.
    bool Screenshot(const std::string& path, int& width, int& height, std::string& error);

    // Draws `root` and its shown descendants alone (none of the scenes), framed by FramingView and lit
    // by a fixed sun over `background`, into a size x size picture: opaque RGBA rows from the top. Works
    // for objects outside the live scenes (templates) and leaves the next frame as it would have been.
    // False with `error` when there is no GL context, `size` is outside 1 to kMaxObjectImage, or nothing
    // under `root` can be drawn.
    static constexpr int kMaxObjectImage = 1024;
    bool RenderObjectImage(const GameObject& root, int size, Color background, OverlayImage& out,
                           std::string& error);

    const RenderStats& Stats() const { return stats_; }
    // How often mesh data went to the GPU so far.
    uint64_t MeshUploads() const;

private:
    struct Gpu;
    bool EnsureGpu(std::string& error);
    bool DrawInto(int width, int height, std::string& error);
    void DrawCameras(int width, int height);

    Engine& engine_;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Gpu> gpu_;
    SDL_Window* window_ = nullptr;
    std::string contextError_;
    const OverlayDrawList* overlay_ = nullptr;
    int quality_ = 0;
    bool drawn_ = false;
    bool instancing_ = true;
    uint64_t frame_ = 0;
    RenderStats stats_;
};

}  // namespace kestrova
