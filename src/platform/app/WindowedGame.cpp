/*
 * Runs one windowed session from the saved window state to the exit code. The state opens the
 * window, then the engine gets its modules, the game's setup and the first scene, and once the
 * loop ends the window's state is saved to the same folder. Pointer, key and wheel events reach
 * the engine's input module through callbacks. A step that fails before the loop returns early and
 * leaves the saved state as it was.
 */
#include "platform/app/WindowedGame.h"

#include <cstdio>
#include <string>

#include "platform/app/EngineModules.h"
#include "platform/app/WindowHost.h"
#include "platform/app/WindowState.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"

namespace kestrova {

namespace {

WindowConfig ConfigFrom(const WindowState& state) {
    WindowConfig config;
    config.width = state.width;
    config.height = state.height;
    config.fullScreen = state.fullScreen;
    return config;
}

// The callbacks hold a reference to input, so it must live as long as events are delivered. A
// lifted finger is queued as not down; the other phases count as down.
void Connect(WindowHost& window, TouchInput& input) {
    window.SetPointerCallback([&input](int finger, PointerPhase phase, float x, float y) {
        input.QueuePointer(finger, phase != PointerPhase::kUp, x, y);
    });
    window.SetKeyCallback([&input](Key key, bool down) { input.QueueKey(key, down); });
    window.SetWheelCallback([&input](float x, float y, float dx, float dy) {
        input.QueueWheel(x, y, {dx, dy});
    });
}

}  // namespace

int RunWindowedGame(const HostConfig& config, const GameSetup& setupGame) {
    const std::filesystem::path dataDir = config.dataDir.empty() ? Prefs::DefaultDataDir() : config.dataDir;
    std::string stateWarning;
    WindowState state = WindowState::Read(dataDir, stateWarning);
    // The window outlives the engine: the renderer's GL objects go before their context.
    WindowHost window;
    std::string error;
    if (!window.Open(ConfigFrom(state), error)) {
        std::fprintf(stderr,
                     "kestrova: no window can be opened here (%s).\n"
                     "Run the headless host instead, for example:\n"
                     "  echo '{\"cmd\":\"step\",\"frames\":60}' | kestrova --headless\n",
                     error.c_str());
        return 1;
    }
    Engine engine(EngineConfig{config.contentDir, config.seed});
    engine.GetLog().SetEcho(stderr);
    // The state was read before there was a log, so its warning waits until here.
    if (!stateWarning.empty()) {
        engine.GetLog().Warning(stateWarning);
    }
    if (!AddEngineModules(engine, config, nullptr)) {
        return 1;
    }
    // Code 2 marks a game or scene that could not start, as against 1 for the window or the
    // modules.
    if (setupGame && !setupGame(engine, error)) {
        std::fprintf(stderr, "kestrova: %s\n", error.c_str());
        return 2;
    }
    engine.GetModule<Renderer>()->UseWindow(window.Window());
    Connect(window, *engine.GetModule<TouchInput>());
    window.Attach(engine);
    if (!StartFirstScene(engine, config.scene, error)) {
        std::fprintf(stderr, "kestrova: %s\n", error.c_str());
        return 2;
    }
    window.Run(engine);
    // A failed save loses the window's size but not the session, so it is logged and the exit code
    // stays 0.
    if (!window.State().Write(dataDir, error)) {
        engine.GetLog().Warning("the window's size is not kept for the next start: " + error);
    }
    return 0;
}

}  // namespace kestrova
