#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace kestrova {

// The OpenGL ES 3.0 context the renderer draws with: either a window host's (not owned), or a
// hidden window of its own for hosts without one. Lives on the main thread.
class GlContext {
public:
    // A hidden window and context. Tries SDL's usual video driver, then "offscreen", which needs no
    // display at all. Null with `error` when neither gives a GLES 3 context.
    static std::unique_ptr<GlContext> CreateHidden(std::string& error);
    // The window of a host whose context is current; the host keeps both alive while the renderer
    // exists.
    static std::unique_ptr<GlContext> ForWindow(SDL_Window* window);

    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool OwnsWindow() const { return ownsWindow_; }
    SDL_Window* Window() const { return window_; }
    // Size of the window's default framebuffer in pixels.
    void DrawableSize(int& width, int& height) const;
    void MakeCurrent();

private:
    GlContext(SDL_Window* window, void* context, bool owns);

    SDL_Window* window_;
    void* context_;
    bool ownsWindow_;
};

}  // namespace kestrova
