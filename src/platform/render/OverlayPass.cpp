/*
 * Draws a frame's user interface in one pass over what is already in the framebuffer. Init builds
 * the program and the buffers and must succeed before Draw is used. Draw checks the indices,
 * uploads the whole list once, then issues a draw call per usable batch in list order, which is
 * what puts later batches on top. TextureCache supplies the textures and RenderStats gathers the
 * counts.
 */
#include "platform/render/OverlayPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureCache.h"

namespace kestrova {

namespace {

// Clip rectangles come from the user interface's layout, whose sizes come from data: far beyond any
// screen (or NaN) they must still convert to a GL integer.
GLint ScissorPixels(float value) {
    // A power of two that a float holds exactly and that fits a GL integer.
    constexpr float kLimit = 1 << 24;
    // NaN is tested first because clamp would pass it through, and converting it to an integer is
    // undefined.
    return std::isnan(value) ? 0 : static_cast<GLint>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

OverlayPass::~OverlayPass() {
    // Stays zero when Init was not run or the program failed to build, so there is nothing to
    // delete.
    if (vertexArray_) {
        glDeleteVertexArrays(1, &vertexArray_);
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
    }
}

bool OverlayPass::Init(std::string& error) {
    if (!program_.Build(Shaders::kOverlayVertex, Shaders::kOverlayFragment, error)) {
        return false;
    }
    screenSize_ = program_.Uniform("uScreenSize");
    texture_ = program_.Uniform("uTexture");
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Bound while the vertex array is bound, which records it; Draw then reaches the index buffer
    // by binding the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    return true;
}

bool OverlayPass::IndicesValid(const OverlayDrawList& list) {
    for (uint32_t index : list.indices) {
        if (index >= list.vertices.size()) {
            return false;
        }
    }
    return true;
}

void OverlayPass::Draw(const OverlayDrawList& list, int width, int height, TextureCache& textures,
                       uint64_t frame, RenderStats& stats) {
    // Returns before touching any GL state.
    if (list.batches.empty() || list.indices.empty()) {
        return;
    }
    // One bad index drops the whole list, since the GPU would read past the vertex buffer. The
    // flag is not reset, so the message is logged once in the pass's life, not every frame.
    if (!IndicesValid(list)) {
        if (!reportedBadList_) {
            log_.Error("overlay draw list has indices past its vertices; not drawn");
            reportedBadList_ = true;
        }
        return;
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the framebuffer's coverage stays right: 0.5 drawn over an
    // opaque 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(screenSize_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(OverlayVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (const OverlayBatch& batch : list.batches) {
        // Written as a subtraction because firstIndex + indexCount could wrap in 32 bits; the test
        // before it keeps the difference from going below zero. With 12 indices, a batch at 6 may
        // have 6 but not 7, and a failing batch is skipped alone.
        if (batch.indexCount == 0 || batch.firstIndex > list.indices.size() ||
            batch.indexCount > list.indices.size() - batch.firstIndex) {
            continue;
        }
        if (batch.clip) {
            glEnable(GL_SCISSOR_TEST);
            // GL counts scissor rectangles from the bottom-left, as the overlay does, so y needs
            // no flip. Negative sizes are a GL error and become 0, which hides the batch.
            glScissor(ScissorPixels(batch.clipX), ScissorPixels(batch.clipY),
                      std::max(0, ScissorPixels(batch.clipWidth)),
                      std::max(0, ScissorPixels(batch.clipHeight)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // The white texture lets batches of plain colour go through the same program.
        GLuint texture = batch.texture ? textures.Image(*batch.texture, false, frame) : textures.White();
        glBindTexture(GL_TEXTURE_2D, texture);
        // The offset is in bytes into the index buffer: firstIndex 6 starts at byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        ++stats.overlayDrawCalls;
        stats.triangles += static_cast<int>(batch.indexCount / 3);
    }
    // A scissor left on would also cut later clears and draws. Depth testing, depth writes and
    // culling stay off, so drawing that needs them must turn them on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace kestrova
