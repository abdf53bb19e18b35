#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/HostConfig.h"

namespace kestrova {

// Reads the command line: --headless, --data-dir DIR, --seed N, --scene INDEX|FILE, --fps N,
// --script FILE, --content DIR, --help. False with `error` set on anything it does not understand.
// Without --content, `config.contentDir` is left empty for LocateContent to fill.
bool ParseHostOptions(const std::vector<std::string>& args, HostConfig& config, std::string& error);
std::string HostUsage();

// What the content folder is found from, so the game starts from any working directory.
struct ContentSearch {
    std::filesystem::path given;        // --content; empty when not given
    std::filesystem::path environment;  // KESTROVA_CONTENT; empty when unset
    std::filesystem::path executable;   // the running program's file
    // The installed content relative to the installed program's folder (a prefix moved or chosen
    // at install time), and where the build put it.
    std::filesystem::path installedFromProgram;
    std::filesystem::path installed;
};

// The places searched when neither --content nor KESTROVA_CONTENT is given, in order: `content`
// beside the program and in each folder above it (the build tree lies inside the repository),
// then the installed data folder.
std::vector<std::filesystem::path> ContentCandidates(const ContentSearch& search);

// The content folder: the given one, else the one from the environment, else the first candidate
// holding build.json. False with `error` naming the folder that lacks build.json, or every place
// looked in.
bool LocateContent(const ContentSearch& search, std::filesystem::path& found, std::string& error);

}  // namespace kestrova
