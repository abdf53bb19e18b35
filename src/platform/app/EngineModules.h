#pragma once

#include <string>

#include "platform/app/HostConfig.h"

namespace kestrova {

class ControlInterface;
class Engine;

// Adds the engine's services and frame modules to `engine` in frame order, registers the
// engine's own component types, and, when `control` is given, the modules' control commands.
// Returns false (with the reason logged) when a service cannot start.
bool AddEngineModules(Engine& engine, const HostConfig& config, ControlInterface* control);

// Loads the build list and the first scene: build index 0, or the index or scene file in `scene`.
bool StartFirstScene(Engine& engine, const std::string& scene, std::string& error);

}  // namespace kestrova
