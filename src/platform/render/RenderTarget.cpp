/*
 * Builds and frees the GL objects of one offscreen framebuffer. Ensure can be called every frame:
 * it returns at once while size and format stay the same, and otherwise frees the old objects and
 * makes new ones. A failed build ends in Release, so a target is either complete or empty.
 */
#include "platform/render/RenderTarget.h"

namespace kestrova {

bool RenderTarget::Ensure(int width, int height, int samples, bool depth, std::string& error) {
    // Release leaves samples_ and depth_ as they were, so framebuffer_ is tested too: a released
    // target is always rebuilt.
    if (framebuffer_ && width == width_ && height == height_ && samples == samples_ && depth == depth_) {
        return true;
    }
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    depth_ = depth;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (samples > 0) {
        glGenRenderbuffers(1, &colorBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    } else {
        glGenTextures(1, &colorTexture_);
        glBindTexture(GL_TEXTURE_2D, colorTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter needs mipmaps; with level 0 alone the texture would be
        // incomplete when sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    }
    if (depth) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        // The sample count must equal the colour buffer's or the framebuffer is incomplete; 0
        // samples gives ordinary storage.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "framebuffer " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                std::to_string(samples) + " samples is incomplete (status " + std::to_string(status) + ")";
        Release();
        return false;
    }
    return true;
}

// A target that was never built makes no GL calls here, and zeroing the names makes a second call
// harmless.
void RenderTarget::Release() {
    if (framebuffer_) {
        glDeleteFramebuffers(1, &framebuffer_);
    }
    if (colorTexture_) {
        glDeleteTextures(1, &colorTexture_);
    }
    if (colorBuffer_) {
        glDeleteRenderbuffers(1, &colorBuffer_);
    }
    if (depthBuffer_) {
        glDeleteRenderbuffers(1, &depthBuffer_);
    }
    framebuffer_ = colorTexture_ = colorBuffer_ = depthBuffer_ = 0;
    width_ = height_ = 0;
}

}  // namespace kestrova
