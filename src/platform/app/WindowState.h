#pragma once

#include <filesystem>
#include <string>

namespace kestrova {

// The window as the player left it: its size when not covering the display, and whether it covered
// the display. Kept in <data>/window.json, apart from the game's key table, because it belongs to
// this desktop and not to the player's progress.
struct WindowState {
    static constexpr const char* kFileName = "window.json";
    static constexpr int kMinWidth = 320;
    static constexpr int kMinHeight = 180;

    int width = 1280;
    int height = 720;
    bool fullScreen = false;

    // The state kept in `dataDir`; the defaults when there is none. A file that cannot be read or
    // holds wrong values gives the defaults for what is wrong, and says so in `warning`. A size
    // below the smallest usable window is raised to it (the window host shrinks one that is larger
    // than the display).
    static WindowState Read(const std::filesystem::path& dataDir, std::string& warning);
    // Writes to a temporary file renamed over the old one, so a failed write keeps the old state.
    bool Write(const std::filesystem::path& dataDir, std::string& error) const;
};

}  // namespace kestrova
