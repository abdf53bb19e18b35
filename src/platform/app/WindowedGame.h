#pragma once

#include <functional>

#include "platform/app/HostConfig.h"

namespace kestrova {

class Engine;

// Plays the game in a window until it is closed or the game quits. Returns the process exit code;
// 1 with a message on standard error when no window can be opened (no display).
int RunWindowedGame(const HostConfig& config, const GameSetup& setupGame = {});

}  // namespace kestrova
