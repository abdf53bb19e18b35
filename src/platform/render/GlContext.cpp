/*
 * Gets an OpenGL ES context through SDL, either by making a hidden window or by wrapping one that
 * a host already has. CreateHidden makes up to two tries, and a failed try undoes what it set up
 * before the next begins. The ownership flag given at construction decides whether the destructor
 * tears anything down.
 */
#include "platform/render/GlContext.h"

#include <SDL.h>

#include "platform/render/DriverAllocations.h"

namespace kestrova {

namespace {

// A hidden window with a GLES 3.0 context from the video driver that is up now.
bool TryCreate(SDL_Window*& window, SDL_GLContext& context, std::string& error) {
    // SDL applies these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    window = SDL_CreateWindow("Kestrova", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        error = SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = SDL_GetError();
        SDL_DestroyWindow(window);
        // Reset so that the caller is not left with a pointer to the destroyed window.
        window = nullptr;
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<GlContext> GlContext::CreateHidden(std::string& error) {
    DriverAllocations driverAllocations;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string firstError;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (TryCreate(window, context, firstError)) {
            return std::unique_ptr<GlContext>(new GlContext(window, context, true));
        }
        // SDL picks its driver when video starts, so video has to go down before the hint below
        // can take effect.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } else {
        firstError = SDL_GetError();
    }
    // No usable display: the offscreen driver makes an EGL context without one.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string offscreenError;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (TryCreate(window, context, offscreenError)) {
            return std::unique_ptr<GlContext>(new GlContext(window, context, true));
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    } else {
        offscreenError = SDL_GetError();
    }
    error = "no OpenGL ES 3 context (" + firstError + "; offscreen: " + offscreenError + ")";
    return nullptr;
}

std::unique_ptr<GlContext> GlContext::ForWindow(SDL_Window* window) {
    return std::unique_ptr<GlContext>(new GlContext(window, SDL_GL_GetCurrentContext(), false));
}

GlContext::GlContext(SDL_Window* window, void* context, bool owns)
    : window_(window), context_(context), ownsWindow_(owns) {}

GlContext::~GlContext() {
    if (!ownsWindow_) {
        return;
    }
    DriverAllocations driverAllocations;
    // Undone in reverse order of creation: the context goes before its window, and both before the
    // video subsystem, whose start in CreateHidden is balanced here.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlContext::MakeCurrent() {
    // Skips the switch when the context is already current, as switching can be costly.
    if (SDL_GL_GetCurrentContext() != context_) {
        SDL_GL_MakeCurrent(window_, context_);
    }
}

}  // namespace kestrova
