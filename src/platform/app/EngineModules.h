#pragma once

#include "platform/app/HostConfig.h"

namespace kestrova {

class ControlInterface;
class Engine;

// Adds the engine's services and frame modules to `engine` in frame order, registers the
// engine's own component types, and, when `control` is given, the modules' control commands.
// Returns false (with the reason logged) when a service cannot start.
bool AddEngineModules(Engine& engine, const HostConfig& config, ControlInterface* control);

}  // namespace kestrova
