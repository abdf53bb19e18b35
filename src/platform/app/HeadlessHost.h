#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/app/HostConfig.h"

namespace kestrova {

class ControlInterface;
class Engine;

// Runs the game without a window: a fixed frame time of 1/fps, a seeded generator, and the control
// interface reading one JSON command per line and answering each with one line. The same seed and
// the same commands give byte-identical answers.
class HeadlessHost {
public:
    // `setupGame` registers the game's component types before the first scene loads.
    explicit HeadlessHost(HostConfig config, GameSetup setupGame = {});
    ~HeadlessHost();

    // Starts the engine and loads the first scene; false with `error` set when it cannot.
    bool Start(std::string& error);
    // Answers commands until "quit" or the end of the input. Returns the process exit code.
    int Run(std::istream& in, std::ostream& out);

    Engine& GetEngine() { return *engine_; }
    ControlInterface& Control() { return *control_; }

private:
    HostConfig config_;
    GameSetup setupGame_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<ControlInterface> control_;
};

}  // namespace kestrova
