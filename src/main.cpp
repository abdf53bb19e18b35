/*
 * Turns the command line into a run of the game, either headless or in a window. The steps build
 * on each other: options are parsed into a HostConfig, the content folder is settled in that same
 * config, crash reports are installed, and then one of the two hosts takes over. A failure in the
 * options, the content or the headless set-up prints its reason to standard error and ends with
 * code 2.
 */
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "platform/app/CrashReport.h"
#include "platform/app/HeadlessHost.h"
#include "platform/app/HostOptions.h"
#include "platform/app/WindowedGame.h"
#include "platform/prefs/Prefs.h"

using namespace kestrova;

namespace {

// A script that cannot be read is a mistake in the command line: said before anything starts, and
// never taken for an empty script (which would end the run with success).
bool OpenScript(const std::string& path, std::ifstream& script, std::string& error) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec) {
        error = "cannot read the script " + path + ": " + ec.message();
        return false;
    }
    // Opening a folder as a stream can succeed on Linux and fail only at the first read, so it is
    // ruled out here with a message of its own.
    if (std::filesystem::is_directory(status)) {
        error = "the script " + path + " is a folder, not a file";
        return false;
    }
    script.open(path);
    if (!script) {
        error = "cannot read the script " + path + ": " + std::strerror(errno);
        return false;
    }
    // Peeking forces a first read, so a file that opens but cannot be read is caught now. On an
    // empty file it sets the end-of-file flag, which the clear() below removes before the host
    // reads.
    script.peek();
    if (script.bad()) {
        error = "cannot read the script " + path;
        return false;
    }
    script.clear();
    return true;
}

int RunHeadless(const HostConfig& config) {
    std::ifstream script;
    std::string error;
    if (!config.script.empty() && !OpenScript(config.script, script, error)) {
        std::cerr << "kestrova: " << error << "\n";
        return 2;
    }
    HeadlessHost host(config, RegisterGameComponents);
    if (!host.Start(error)) {
        std::cerr << "kestrova: " << error << "\n";
        return 2;
    }
    if (config.script.empty()) {
        return host.Run(std::cin, std::cout);
    }
    // The stream looks the same to the host whether the script ended or broke off, so bad() is
    // checked afterwards and a read error replaces the run's own code with 2.
    int code = host.Run(script, std::cout);
    if (script.bad()) {
        std::cerr << "kestrova: reading the script " << config.script << " failed\n";
        return 2;
    }
    return code;
}

// The running program's file, whatever the working directory and however it was started.
std::filesystem::path ProgramFile(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        return self;
    }
    // Without /proc the start name has to serve. A name with a folder, such as "bin/game", is made
    // absolute; a bare "game" was found through the search path and says nothing of its place, so
    // the result is empty.
    std::filesystem::path given = argv0 ? argv0 : "";
    return given.has_parent_path() ? std::filesystem::absolute(given, ec) : std::filesystem::path();
}

bool FindContent(HostConfig& config, const char* argv0, std::string& error) {
    ContentSearch search;
    // The folder from the options is copied first, because LocateContent gets the same contentDir
    // as its output.
    search.given = config.contentDir;
    const char* environment = std::getenv("KESTROVA_CONTENT");
    search.environment = environment ? environment : "";
    search.executable = ProgramFile(argv0);
    search.installedFromProgram = KESTROVA_INSTALLED_CONTENT_FROM_PROGRAM;
    search.installed = KESTROVA_INSTALLED_CONTENT;
    return LocateContent(search, config.contentDir, error);
}

bool WantsHelp(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is looked for before parsing, so it is printed with code 0 even beside a wrong option.
    if (WantsHelp(args)) {
        std::cout << HostUsage();
        return 0;
    }
    HostConfig config;
    std::string error;
    if (!ParseHostOptions(args, config, error)) {
        std::cerr << "kestrova: " << error << "\n" << HostUsage();
        return 2;
    }
    if (!FindContent(config, argc > 0 ? argv[0] : nullptr, error)) {
        std::cerr << "kestrova: " << error << "\n";
        return 2;
    }
    CrashReport::Install(config.dataDir.empty() ? Prefs::DefaultDataDir() : config.dataDir);
    return config.headless ? RunHeadless(config) : RunWindowedGame(config, RegisterGameComponents);
}
