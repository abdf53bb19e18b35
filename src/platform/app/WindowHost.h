#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/app/WindowState.h"
#include "platform/input/KeyInput.h"

namespace kestrova {

class Engine;

enum class PointerPhase { kDown, kMove, kUp };

// One pointer event for the input layer. `finger` 0 is the mouse; touch fingers are numbered
// from 1 in the order they go down, and a number is reused once its finger is lifted. x and y are
// screen pixels from the bottom-left corner, y up, in the engine's screen size.
using PointerCallback = std::function<void(int finger, PointerPhase phase, float x, float y)>;
// The mouse wheel turned by (dx, dy) notches (dy > 0 away from the user) with the mouse at (x, y),
// in the same screen pixels as the pointer.
using WheelCallback = std::function<void(float x, float y, float dx, float dy)>;
// A key the game reads went down or up (repeats of a held key are not passed on).
using KeyCallback = std::function<void(Key key, bool down)>;

struct WindowConfig {
    std::string title = "Kestrova";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool vsync = true;
};

// The desktop and phone host: a window with an OpenGL ES 3.0 context and the frame loop. It keeps
// engine.GetScreen() current, applies the game's resolution requests (full screen draws the
// requested resolution scaled to the window, which keeps its size; F11 makes the window cover the
// display or not), turns mouse and touch events into pointer events and keyboard events into key
// events. The engine, and with it the renderer, must be destroyed before this host.
class WindowHost {
public:
    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window and makes its context current; false with `error` when SDL or the driver
    // refuse. A size larger than the display's usable area is shrunk to it.
    bool Open(const WindowConfig& config, std::string& error);
    SDL_Window* Window() const { return window_; }

    void SetPointerCallback(PointerCallback callback) { pointer_ = std::move(callback); }
    void SetKeyCallback(KeyCallback callback) { key_ = std::move(callback); }
    void SetWheelCallback(WheelCallback callback) { wheel_ = std::move(callback); }
    // The window as the player has it now, to open it the same way next time: the size it has when
    // not covering the display, and whether it covers the display.
    WindowState State() const;

    // Sets the engine's screen from the window; call once after Open, before the first frame.
    void Attach(Engine& engine);
    // Runs frames until the window is closed or the game asks to quit; returns normally so that
    // the caller destroys the engine and its stored state closes cleanly.
    void Run(Engine& engine);
    // One frame of `dt` seconds (capped at 0.1): events, the game's screen request,
    // engine.Frame(dt, true), buffer swap. False once the run should end.
    bool RunFrame(Engine& engine, float dt);
    bool CloseRequested() const { return closeRequested_; }

private:
    void HandleEvent(const SDL_Event& event, Engine& engine);
    void HandleTouch(const SDL_TouchFingerEvent& touch, Engine& engine);
    void ApplyScreenRequest(Engine& engine);
    void UpdateScreen(Engine& engine);
    void HandleKey(const SDL_KeyboardEvent& key, Engine& engine);
    void ToggleFullScreen(Engine& engine);
    void RememberWindowedSize();
    void SendMouse(Engine& engine, PointerPhase phase, int windowX, int windowY);
    void SendWheel(Engine& engine, const SDL_MouseWheelEvent& wheel);
    // A window pixel in the engine's screen pixels, bottom-left origin.
    void ToScreen(Engine& engine, int windowX, int windowY, float& x, float& y) const;
    int FingerNumber(SDL_FingerID id, bool down);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    PointerCallback pointer_;
    KeyCallback key_;
    WheelCallback wheel_;
    // The size of the window when it last did not cover the display.
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    // Fixed screen size while the game has asked for a full-screen resolution; 0 follows the
    // window.
    int fixedWidth_ = 0;
    int fixedHeight_ = 0;
    bool mouseDown_ = false;
    bool closeRequested_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace kestrova
