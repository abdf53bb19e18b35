/*
 * Turns the command line into a HostConfig and finds the folder with the game's content.
 * ParseHostOptions comes first and leaves the content folder empty unless it was named.
 * LocateContent then takes a named folder, or else tries the candidates in order until one holds
 * the build list. Failures come back as false with a message meant for the player.
 */
#include "platform/app/HostOptions.h"

#include <charconv>
#include <system_error>

namespace kestrova {

namespace {

// The whole text must be the number: "60x" is refused though from_chars reads 60 from it, and so
// are an empty text, a leading space or "+", and "-1" for an unsigned type. `out` may have changed
// even when the answer is false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

constexpr const char* kBuildList = "build.json";

bool HoldsContent(const std::filesystem::path& folder) {
    // The error_code form does not throw, so a folder that cannot be read counts as one without
    // content and the search goes on.
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / kBuildList, ec);
}

// A folder named by the player is used or refused, never silently replaced by another.
bool UseNamed(const std::filesystem::path& folder, const char* from, std::filesystem::path& found,
              std::string& error) {
    if (!HoldsContent(folder)) {
        error = "the content folder " + folder.string() + " (from " + from + ") holds no " + kBuildList;
        return false;
    }
    found = folder;
    return true;
}

}  // namespace

std::vector<std::filesystem::path> ContentCandidates(const ContentSearch& search) {
    std::vector<std::filesystem::path> candidates;
    if (!search.executable.empty()) {
        std::error_code ec;
        std::filesystem::path program = std::filesystem::weakly_canonical(search.executable, ec);
        // Links are resolved first, so a program started through a link is searched from where it
        // really lies. If that fails, the path is used as given.
        std::filesystem::path programFolder = (ec ? search.executable : program).parent_path();
        // For /opt/game/bin/kestrova this lists /opt/game/bin/content, /opt/game/content,
        // /opt/content and /content. The root is its own parent and a relative path ends up empty;
        // without the test for both, the loop would not end.
        for (std::filesystem::path folder = programFolder;; folder = folder.parent_path()) {
            candidates.push_back(folder / "content");
            if (folder.empty() || folder == folder.parent_path()) {
                break;
            }
        }
        if (!search.installedFromProgram.empty()) {
            // Normalizing folds the dots by text alone: /opt/game/bin with ../share/data becomes
            // /opt/game/share/data, which also reads better in the error message.
            candidates.push_back((programFolder / search.installedFromProgram).lexically_normal());
        }
    }
    if (!search.installed.empty()) {
        candidates.push_back(search.installed);
    }
    return candidates;
}

bool LocateContent(const ContentSearch& search, std::filesystem::path& found, std::string& error) {
    // The option is looked at before the environment. A named folder without the build list ends
    // the search with an error, even if a candidate would have served.
    if (!search.given.empty()) {
        return UseNamed(search.given, "--content", found, error);
    }
    if (!search.environment.empty()) {
        return UseNamed(search.environment, "KESTROVA_CONTENT", found, error);
    }
    std::vector<std::filesystem::path> candidates = ContentCandidates(search);
    for (const std::filesystem::path& folder : candidates) {
        if (HoldsContent(folder)) {
            found = folder;
            return true;
        }
    }
    error = std::string("cannot find the game's content (a folder holding ") + kBuildList + "); looked in:";
    for (const std::filesystem::path& folder : candidates) {
        error += "\n  " + folder.string();
    }
    error += "\ngive the folder with --content DIR or the environment variable KESTROVA_CONTENT";
    return false;
}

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
           "  --content DIR    the content folder (default: KESTROVA_CONTENT, else content/ beside the\n"
           "                   program or in a folder above it, else the installed one)\n";
}

bool ParseHostOptions(const std::vector<std::string>& args, HostConfig& config, std::string& error) {
    // HostConfig starts with "content" here, which LocateContent would take for a folder named by
    // the player, so its search would not run.
    config.contentDir.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves `i` onto it, so that the loop does not
        // read the value as an option of its own.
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
            // The lower bound matters to the headless host, which divides by this number to get
            // its frame time. A refused value may already stand in `config`, so it must not be
            // used after false.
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
