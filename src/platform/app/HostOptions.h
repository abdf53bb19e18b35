#pragma once

#include <string>
#include <vector>

#include "platform/app/HostConfig.h"

namespace kestrova {

// Reads the command line: --headless, --data-dir DIR, --seed N, --scene INDEX|FILE, --fps N,
// --script FILE, --content DIR, --help. False with `error` set on anything it does not understand.
bool ParseHostOptions(const std::vector<std::string>& args, HostConfig& config, std::string& error);
std::string HostUsage();

}  // namespace kestrova
