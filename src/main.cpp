#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "platform/app/HeadlessHost.h"
#include "platform/app/HostOptions.h"
#include "platform/app/WindowedGame.h"

using namespace kestrova;

namespace {

int RunHeadless(const HostConfig& config) {
    HeadlessHost host(config, RegisterGameComponents);
    std::string error;
    if (!host.Start(error)) {
        std::cerr << "kestrova: " << error << "\n";
        return 2;
    }
    if (config.script.empty()) {
        return host.Run(std::cin, std::cout);
    }
    std::ifstream script(config.script);
    if (!script) {
        std::cerr << "kestrova: cannot read the script " << config.script << "\n";
        return 2;
    }
    return host.Run(script, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    HostConfig config;
    std::string error;
    if (!ParseHostOptions(args, config, error)) {
        std::cerr << "kestrova: " << error << "\n" << HostUsage();
        return 2;
    }
    return config.headless ? RunHeadless(config) : RunWindowedGame(config, RegisterGameComponents);
}
