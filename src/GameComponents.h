#pragma once

#include <string>

namespace kestrova {

class Engine;

// Registers every game component type with the engine, folder by folder. The one hook that the
// executable, both hosts and the scenario tests use; false with `error` set when a name is taken.
bool RegisterGameComponents(Engine& engine, std::string& error);

}  // namespace kestrova
