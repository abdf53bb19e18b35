#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

// Writes RGB images as PNG files without ever leaving a half-written file or replacing what is not
// a picture: the image goes to a temporary file beside the target, every write and the close are
// checked, and only then is it renamed over the target. A screenshot path comes from a command or a
// tool, so a mistyped one must fail rather than overwrite something (run as root, anything).
class PngFile {
public:
    // False with `error` set, and nothing changed on disk, when:
    //  - `path` is empty or holds a NUL character;
    //  - the folder of `path` does not exist;
    //  - something that is not a regular file sits at `path` (a folder, a device, a link), or a
    //    regular file that does not start with the PNG signature;
    //  - the temporary file cannot be made, written, closed or renamed (disk full, read-only).
    // `rgb` holds width * height * 3 bytes, top row first.
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                      std::string& error);
    // As Write, for width * height * 4 bytes of RGBA.
    static bool WriteRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string& error);
    // Reads a PNG (any channel layout) as RGBA, top row first. False with `error` when the file cannot
    // be read or is not a PNG picture.
    static bool Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                     std::string& error);

private:
    static bool WritePixels(const std::string& path, int width, int height, int channels,
                            const std::vector<uint8_t>& pixels, std::string& error);
};

}  // namespace kestrova
