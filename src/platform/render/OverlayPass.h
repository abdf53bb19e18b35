#pragma once

#include <GLES3/gl3.h>

#include <string>

#include "platform/render/GlProgram.h"
#include "platform/render/OverlayDrawList.h"
#include "platform/render/RenderStats.h"

namespace kestrova {

class Log;
class TextureCache;

// Draws an OverlayDrawList over the bound framebuffer: pixels from the bottom-left, alpha
// blended, batches clipped by scissor. Needs a current context for its whole life.
class OverlayPass {
public:
    explicit OverlayPass(Log& log) : log_(log) {}
    ~OverlayPass();
    OverlayPass(const OverlayPass&) = delete;
    OverlayPass& operator=(const OverlayPass&) = delete;

    bool Init(std::string& error);
    // Batches that point past the list's vertices or indices are skipped and reported.
    void Draw(const OverlayDrawList& list, int width, int height, TextureCache& textures, uint64_t frame,
              RenderStats& stats);

private:
    bool IndicesValid(const OverlayDrawList& list);

    Log& log_;
    GlProgram program_;
    GLint screenSize_ = -1;
    GLint texture_ = -1;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    bool reportedBadList_ = false;
};

}  // namespace kestrova
