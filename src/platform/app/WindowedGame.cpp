#include "platform/app/WindowedGame.h"

#include <cstdio>
#include <string>

#include "platform/app/EngineModules.h"
#include "platform/app/WindowHost.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/render/Renderer.h"

namespace kestrova {

int RunWindowedGame(const HostConfig& config, const GameSetup& setupGame) {
    // The window outlives the engine: the renderer's GL objects go before their context.
    WindowHost window;
    std::string error;
    if (!window.Open(WindowConfig{}, error)) {
        std::fprintf(stderr,
                     "kestrova: no window can be opened here (%s).\n"
                     "Run the headless host instead, for example:\n"
                     "  echo '{\"cmd\":\"step\",\"frames\":60}' | kestrova --headless\n",
                     error.c_str());
        return 1;
    }
    Engine engine(EngineConfig{config.contentDir, config.seed});
    engine.GetLog().SetEcho(stderr);
    if (!AddEngineModules(engine, config, nullptr)) {
        return 1;
    }
    if (setupGame && !setupGame(engine, error)) {
        std::fprintf(stderr, "kestrova: %s\n", error.c_str());
        return 2;
    }
    engine.GetModule<Renderer>()->UseWindow(window.Window());
    TouchInput* input = engine.GetModule<TouchInput>();
    window.SetPointerCallback([input](int finger, PointerPhase phase, float x, float y) {
        input->QueuePointer(finger, phase != PointerPhase::kUp, x, y);
    });
    window.Attach(engine);
    if (!StartFirstScene(engine, config.scene, error)) {
        std::fprintf(stderr, "kestrova: %s\n", error.c_str());
        return 2;
    }
    window.Run(engine);
    return 0;
}

}  // namespace kestrova
