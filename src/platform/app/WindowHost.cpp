/*
 * Hosts the engine in an SDL window: Open creates the window and its context, then Run repeats
 * RunFrame, which handles waiting events, applies a resolution request, advances the engine and
 * swaps the buffers. Input handlers turn window or touch positions into the engine's screen pixels
 * before calling the callbacks. UpdateScreen is the one place that sets the engine's screen size,
 * from the fixed size the game asked for or else from the window. The windowed size is remembered
 * separately, so that State can report it while the window covers the display.
 */
#include "platform/app/WindowHost.h"

#include <algorithm>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/DriverAllocations.h"

namespace kestrova {

namespace {

// Longest step handed to the engine: after a stall of 2 seconds the game moves on by 0.1, not by
// 2.
constexpr float kMaxFrameTime = 0.1f;
constexpr double kMinFrameTime = 1.0 / 60.0;

// Keys without a game meaning give nullopt, which HandleKey drops.
std::optional<Key> GameKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return Key::escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::enter;
        case SDLK_SPACE:
            return Key::space;
        case SDLK_LEFT:
            return Key::left;
        case SDLK_RIGHT:
            return Key::right;
        case SDLK_UP:
            return Key::up;
        case SDLK_DOWN:
            return Key::down;
        default:
            return std::nullopt;
    }
}

// The window's size fitted into the usable area of the first display, where it opens centred.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        width = std::min(width, usable.w);
        height = std::min(height, usable.h);
    }
}

}  // namespace

// The context goes before the window it was made for. The video subsystem is released only if a
// window exists, because a failed Open has already released it.
WindowHost::~WindowHost() {
    DriverAllocations driverAllocations;
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool WindowHost::Open(const WindowConfig& config, std::string& error) {
    DriverAllocations driverAllocations;
    // Touches arrive as fingers and the mouse as finger 0; neither should mimic the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The same EGL path as phones and the offscreen driver.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("video: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    int width = std::max(config.width, 1);
    int height = std::max(config.height, 1);
    FitToDisplay(width, height);
    // Recorded even when opening in full screen, so State has a windowed size to report from the
    // start.
    windowedWidth_ = width;
    windowedHeight_ = height;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        error = std::string("window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    // Each failure undoes the steps before it in reverse order and clears `window_`, so the
    // destructor does not release them a second time.
    if (!context_) {
        error = std::string("OpenGL ES 3 context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    return true;
}

void WindowHost::Attach(Engine& engine) {
    UpdateScreen(engine);
}

void WindowHost::Run(Engine& engine) {
    Attach(engine);
    Uint64 last = SDL_GetPerformanceCounter();
    // Nothing has been measured before the first frame, so it gets a nominal step.
    float dt = 1.0f / 60;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    while (RunFrame(engine, dt)) {
        // Where the swap does not wait for the display (no vsync, offscreen), hold frames to about
        // 60 per second instead of spinning the processor.
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
        // A frame that took 6 ms leaves about 10.67 ms, cut to a delay of 10 whole milliseconds;
        // with less than 1 ms left the delay is 0.
        if (spent < kMinFrameTime) {
            SDL_Delay(static_cast<Uint32>((kMinFrameTime - spent) * 1000.0));
        }
        Uint64 now = SDL_GetPerformanceCounter();
        // Measured after the delay, so the next step covers the whole time since the previous
        // measurement, waiting included.
        dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
    }
}

bool WindowHost::RunFrame(Engine& engine, float dt) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event, engine);
    }
    // Checked after the events and before the frame, so a close request ends the run without
    // drawing once more.
    if (closeRequested_ || engine.Scenes().QuitRequested()) {
        return false;
    }
    // Applied before the engine's frame so that it already draws at the new size. A request made
    // during that frame waits for the next call.
    ApplyScreenRequest(engine);
    engine.Frame(std::clamp(dt, 0.0f, kMaxFrameTime), true);
    SDL_GL_SwapWindow(window_);
    return !engine.Scenes().QuitRequested();
}

void WindowHost::HandleEvent(const SDL_Event& event, Engine& engine) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            // SDL sends this event for resizes by the player and for those made through its API,
            // so both paths refresh the screen.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                RememberWindowedSize();
                UpdateScreen(engine);
            } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                closeRequested_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // Losing focus and being minimized can both arrive for one action, so the engine
                // may be told the same state twice in a row.
                engine.SendApplicationFocus(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       event.window.event == SDL_WINDOWEVENT_RESTORED) {
                engine.SendApplicationFocus(true);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine.SendApplicationFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.SendApplicationFocus(true);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // Remembers the left button so that motion is passed on only during a press; the
                // game gets no moves from a hovering mouse.
                mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
                SendMouse(engine, mouseDown_ ? PointerPhase::kDown : PointerPhase::kUp, event.button.x,
                          event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) {
                SendMouse(engine, PointerPhase::kMove, event.motion.x, event.motion.y);
            }
            break;
        case SDL_MOUSEWHEEL:
            SendWheel(engine, event.wheel);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            HandleTouch(event.tfinger, engine);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key, engine);
            break;
        default:
            break;
    }
}

void WindowHost::HandleKey(const SDL_KeyboardEvent& key, Engine& engine) {
    // A held key reaches the game as one press, and F11 toggles once instead of flickering.
    if (key.repeat) {
        return;
    }
    bool down = key.type == SDL_KEYDOWN;
    // F11 belongs to the host: neither its press nor its release reaches the key callback.
    if (key.keysym.sym == SDLK_F11) {
        if (down) {
            ToggleFullScreen(engine);
        }
        return;
    }
    std::optional<Key> gameKey = GameKey(key.keysym.sym);
    if (gameKey && key_) {
        key_(*gameKey, down);
    }
}

void WindowHost::ToggleFullScreen(Engine& engine) {
    // Whether the window covers the display is the player's choice, kept apart from the game's
    // resolution requests.
    bool covering = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, covering ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateScreen(engine);
}

void WindowHost::RememberWindowedSize() {
    // The size of a covering or minimized window is not one to reopen with, so the last ordinary
    // size is kept.
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
}

WindowState WindowHost::State() const {
    WindowState state;
    state.width = windowedWidth_;
    state.height = windowedHeight_;
    // Without a window this answers false instead of asking SDL about a null one.
    state.fullScreen = window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    return state;
}

void WindowHost::SendMouse(Engine& engine, PointerPhase phase, int windowX, int windowY) {
    if (!pointer_) {
        return;
    }
    float x = 0, y = 0;
    ToScreen(engine, windowX, windowY, x, y);
    pointer_(0, phase, x, y);
}

void WindowHost::ToScreen(Engine& engine, int windowX, int windowY, float& x, float& y) const {
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    const Screen& screen = engine.GetScreen();
    // Works by fractions because the window's units can differ from the engine's pixels. The half
    // aims at the pixel's centre: in a 1280 wide window with a 1920 wide screen, 639 becomes 639.5
    // / 1280 * 1920 = 959.25.
    float u = (static_cast<float>(windowX) + 0.5f) / static_cast<float>(std::max(windowWidth, 1));
    float v = (static_cast<float>(windowY) + 0.5f) / static_cast<float>(std::max(windowHeight, 1));
    x = u * static_cast<float>(screen.Width());
    // Window y runs down and screen y runs up: row 0 of a 720 high window lands at 1079.25 on a
    // 1080 high screen.
    y = (1 - v) * static_cast<float>(screen.Height());
}

void WindowHost::SendWheel(Engine& engine, const SDL_MouseWheelEvent& wheel) {
    // Wheel events that SDL derives from touch are ignored, as the fingers themselves are already
    // reported.
    if (!wheel_ || wheel.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    int mouseX = 0, mouseY = 0;
    SDL_GetMouseState(&mouseX, &mouseY);
    float x = 0, y = 0;
    ToScreen(engine, mouseX, mouseY, x, y);
    // SDL reports a flipped wheel with opposite signs; multiplying by -1 turns them back, so -1
    // flipped becomes 1.
    float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    wheel_(x, y, sign * static_cast<float>(wheel.x), sign * static_cast<float>(wheel.y));
}

int WindowHost::FingerNumber(SDL_FingerID id, bool down) {
    auto it = fingers_.find(id);
    // A known finger keeps its number. An unknown one is given a number only when it goes down,
    // otherwise the answer is -1.
    if (it != fingers_.end() || !down) {
        return it == fingers_.end() ? -1 : it->second;
    }
    int number = 1;
    // Finds the lowest free number: with 1 and 3 held, 1 is taken, 2 is free and the loop stops
    // there. The break comes before the increment, so `number` still holds the free value.
    for (bool taken = true; taken; ++number) {
        taken =
            std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == number; });
        if (!taken) {
            break;
        }
    }
    fingers_[id] = number;
    return number;
}

void WindowHost::HandleTouch(const SDL_TouchFingerEvent& touch, Engine& engine) {
    bool down = touch.type == SDL_FINGERDOWN;
    int finger = FingerNumber(touch.fingerId, down);
    if (finger < 0) {
        return;  // a move or lift of a finger that went down before the window saw it
    }
    PointerPhase phase = down                         ? PointerPhase::kDown
                         : touch.type == SDL_FINGERUP ? PointerPhase::kUp
                                                      : PointerPhase::kMove;
    // The number was looked up above, so the lift still reports it. It is freed even without a
    // callback, or lifted fingers would hold their numbers.
    if (phase == PointerPhase::kUp) {
        fingers_.erase(touch.fingerId);
    }
    if (pointer_) {
        const Screen& screen = engine.GetScreen();
        // SDL gives touch positions as fractions from the top-left: (0.25, 0.25) on a 1920 by 1080
        // screen becomes (480, 810).
        pointer_(finger, phase, touch.x * static_cast<float>(screen.Width()),
                 (1 - touch.y) * static_cast<float>(screen.Height()));
    }
}

void WindowHost::ApplyScreenRequest(Engine& engine) {
    int width = 0, height = 0;
    bool fullScreen = false;
    // Most frames carry no request and end here, leaving the window and screen untouched.
    if (!engine.GetScreen().TakeRequest(width, height, fullScreen)) {
        return;
    }
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (fullScreen) {
        // The game's resolution is drawn at that size and scaled to fill the window as it is: the
        // whole display on a phone or after F11, and a desktop window keeps its size and place.
        fixedWidth_ = width;
        fixedHeight_ = height;
    } else {
        // Covering the display has to end first: RememberWindowedSize ignores a full-screen window
        // and would miss the new size.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width, height);
        RememberWindowedSize();
        // Zero makes UpdateScreen follow the window again; left as it was, an earlier full-screen
        // resolution would stay in force.
        fixedWidth_ = fixedHeight_ = 0;
    }
    UpdateScreen(engine);
}

void WindowHost::UpdateScreen(Engine& engine) {
    Screen& screen = engine.GetScreen();
    SDL_DisplayMode mode;
    // SDL answers a negative index when it cannot tell the display, and the first display is used
    // then. If the mode cannot be read, the native size stays as it was.
    if (SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) == 0) {
        screen.SetNativeSize(mode.w, mode.h);
    }
    // While a fixed size is set, resizing the window or pressing F11 leaves the engine's screen
    // size alone and changes just the scaling.
    if (fixedWidth_ > 0) {
        screen.SetSize(fixedWidth_, fixedHeight_);
        return;
    }
    int width = 0, height = 0;
    // The drawable size counts real pixels, which can exceed the window's units on a high-density
    // display: 1280 by 720 at double density is 2560 by 1440.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // At least 1 in each direction, so that later divisions by the screen size never meet zero.
    screen.SetSize(std::max(width, 1), std::max(height, 1));
}

}  // namespace kestrova
