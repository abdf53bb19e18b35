#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace kestrova {

// An offscreen framebuffer: an RGBA8 colour texture (or a multisampled colour renderbuffer when
// samples > 0) and optionally a depth renderbuffer. Needs a current context for its whole life.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates the buffers when the size or format differs; false with `error` when the driver
    // refuses the combination.
    bool Ensure(int width, int height, int samples, bool depth, std::string& error);
    void Release();

    GLuint Framebuffer() const { return framebuffer_; }
    GLuint ColorTexture() const { return colorTexture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Samples() const { return samples_; }

private:
    GLuint framebuffer_ = 0;
    GLuint colorTexture_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint depthBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    bool depth_ = false;
};

}  // namespace kestrova
