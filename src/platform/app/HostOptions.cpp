#include "platform/app/HostOptions.h"

#include <charconv>

namespace kestrova {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string HostUsage() {
    return "usage: kestrova [--headless] [--data-dir DIR] [--seed N] [--scene INDEX|FILE] [--fps N]\n"
           "                [--script FILE] [--content DIR]\n"
           "  --headless       run without a window; read JSON commands (one per line) from --script or\n"
           "                   standard input and answer each with one JSON line on standard output\n"
           "  --data-dir DIR   keep the stored game state in DIR instead of the user's data folder\n"
           "  --seed N         seed of the random generator (headless runs repeat exactly per seed)\n"
           "  --scene S        start with build index S, or with the scene file S\n"
           "  --fps N          frames per second of game time in the headless host (default 60)\n"
           "  --script FILE    read the commands from FILE instead of standard input\n"
           "  --content DIR    the content folder (default: content)\n";
}

bool ParseHostOptions(const std::vector<std::string>& args, HostConfig& config, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            config.headless = true;
        } else if (arg == "--data-dir") {
            if (!value(text))
                return false;
            config.dataDir = text;
        } else if (arg == "--content") {
            if (!value(text))
                return false;
            config.contentDir = text;
        } else if (arg == "--seed") {
            if (!value(text))
                return false;
            if (!ParseNumber(text, config.seed)) {
                error = "--seed needs a whole number, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--fps") {
            if (!value(text))
                return false;
            if (!ParseNumber(text, config.fps) || config.fps < 1 || config.fps > 1000) {
                error = "--fps needs a whole number from 1 to 1000, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--scene") {
            if (!value(config.scene))
                return false;
        } else if (arg == "--script") {
            if (!value(text))
                return false;
            config.script = text;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace kestrova
