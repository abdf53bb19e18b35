#pragma once

// A benchmark's scratch folder, named after its process, so that two copies run side by side
// (a profiler beside a timed run) do not empty each other's folder.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace kestrova::bench {

inline std::filesystem::path ScratchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("kestrova-" + name + "-" + std::to_string(getpid()));
}

}  // namespace kestrova::bench
