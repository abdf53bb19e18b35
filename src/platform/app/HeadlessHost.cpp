/*
 * Drives the game from text commands instead of a window. Start builds the engine, then the
 * control interface, which the modules need for registering their commands, then the game's types
 * and the first scene. Run needs a Start that succeeded, and answers line by line; game time moves
 * when a command steps a frame.
 */
#include "platform/app/HeadlessHost.h"

#include <cstdlib>
#include <istream>
#include <ostream>

#include "platform/app/ControlInterface.h"
#include "platform/app/EngineModules.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace kestrova {

HeadlessHost::HeadlessHost(HostConfig config, GameSetup setupGame)
    : config_(std::move(config)), setupGame_(std::move(setupGame)) {}

// The control interface goes first, because it and its handlers refer to the engine and its
// modules.
HeadlessHost::~HeadlessHost() {
    control_.reset();
    engine_.reset();
}

bool HeadlessHost::Start(std::string& error) {
    // No display and no sound card: SDL draws offscreen and plays into nothing, unless told otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine_ = std::make_unique<Engine>(EngineConfig{config_.contentDir, config_.seed});
    engine_->GetLog().SetEcho(stderr);
    float dt = 1.0f / static_cast<float>(config_.fps);
    control_ = std::make_unique<ControlInterface>(*engine_, [this, dt] { engine_->Frame(dt, false); });
    if (!AddEngineModules(*engine_, config_, control_.get())) {
        error = "the engine's services could not start (see the log above)";
        return false;
    }
    if (setupGame_ && !setupGame_(*engine_, error)) {
        return false;
    }
    return StartFirstScene(*engine_, config_.scene, error);
}

int HeadlessHost::Run(std::istream& in, std::ostream& out) {
    std::string line;
    // Both quit flags are tested before getline, so a quit ends the loop without waiting for
    // another line.
    while (!control_->QuitRequested() && !engine_->Scenes().QuitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        // Flushed per answer, so a program that waits for it before sending its next command does
        // not hang.
        out << control_->HandleLine(line) << '\n';
        out.flush();
    }
    return 0;
}

}  // namespace kestrova
