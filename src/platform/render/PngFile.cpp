/*
 * Writes pixels as PNG files and reads them back as RGBA. Writing goes through WritePixels, which
 * checks the arguments and the target, encodes into memory, writes a temporary file in the
 * target's folder and renames it over the target, so a failure on the way leaves an existing
 * picture as it was. Reading checks the signature before it decodes. Errors come back as text
 * beside a false result.
 */
#include "platform/render/PngFile.h"

#include <fcntl.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Must be called right after the failing call, before another one changes errno.
std::string Reason() {
    return std::strerror(errno);
}

// The encoder's output callback; it appends, so output may arrive in several pieces.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool StartsWithSignature(const fs::path& path) {
    // O_NOFOLLOW makes open fail when the last part of the path is a symbolic link, so Read
    // refuses links as well.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    unsigned char head[sizeof(kSignature)] = {};
    ssize_t got = read(fd, head, sizeof(head));
    close(fd);
    // A file shorter than the signature fails the length test.
    return got == static_cast<ssize_t>(sizeof(head)) && std::memcmp(head, kSignature, sizeof(head)) == 0;
}

// Only a PNG may be replaced; an absent target is fine.
bool TargetMayBeReplaced(const fs::path& path, std::string& error) {
    std::error_code ec;
    // Looks at a link itself, not at what it points to, so a link is refused below as not a
    // regular file.
    fs::file_status status = fs::symlink_status(path, ec);
    // Tested before `ec`, which can be set for an absent file too.
    if (status.type() == fs::file_type::not_found) {
        return true;
    }
    if (ec) {
        error = ec.message();
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        error = "it exists and is not a regular file";
        return false;
    }
    if (!StartsWithSignature(path)) {
        error = "it exists and is not a PNG file";
        return false;
    }
    return true;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes, std::string& error) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? Reason() : "nothing was written";
            return false;
        }
        // One write may take just part of the bytes; the loop goes on from there.
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes `bytes` to a new file in `folder`; its name in `temp`.
bool WriteTemporary(const fs::path& folder, const fs::path& name, const std::vector<uint8_t>& bytes,
                    std::string& temp, std::string& error) {
    // It is in the target's folder because rename cannot cross file systems. mkstemp replaces the
    // six X characters in place, so `temp` ends up holding the real name.
    temp = (folder / ("." + name.string() + ".tmp-XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot make a temporary file beside it: " + Reason();
        // An empty name tells WritePixels that there is no file to remove.
        temp.clear();
        return false;
    }
    // mkstemp makes the file readable by its owner alone; this opens reading to everyone.
    bool written = WriteAll(fd, bytes, error) && fchmod(fd, 0644) == 0;
    // Puts the bytes on disk before the rename gives them the final name. EINVAL means the file
    // does not support syncing and is let through.
    if (written && fsync(fd) != 0 && errno != EINVAL) {
        error = Reason();
        written = false;
    }
    // Closes in either case, but a close error counts only if nothing failed before, which keeps
    // the first error's text.
    if (close(fd) != 0 && written) {
        error = Reason();
        written = false;
    }
    return written;
}

}  // namespace

bool PngFile::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                    std::string& error) {
    return WritePixels(path, width, height, 3, rgb, error);
}

bool PngFile::WriteRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                        std::string& error) {
    return WritePixels(path, width, height, 4, rgba, error);
}

bool PngFile::Read(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                   std::string& error) {
    if (!StartsWithSignature(path)) {
        error = "\"" + path + "\" is not a PNG file that can be read";
        return false;
    }
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds; `channels` receives the file's own count and is
    // not used.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        error = "\"" + path + "\" cannot be decoded: " + stbi_failure_reason();
        return false;
    }
    rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

bool PngFile::WritePixels(const std::string& path, int width, int height, int channels,
                          const std::vector<uint8_t>& pixels, std::string& error) {
    // Widened to size_t before multiplying, so large pictures do not overflow an int. A 2 x 3 RGB
    // picture needs exactly 18 bytes.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * channels) {
        error = "the picture's size does not match its pixels";
        return false;
    }
    // System calls stop at the first NUL, so such a name would reach a different file.
    if (path.empty() || path.find('\0') != std::string::npos) {
        error = path.empty() ? "no file name given" : "the file name holds a NUL character";
        return false;
    }
    auto fail = [&](const std::string& why) {
        error = "cannot write \"" + path + "\": " + why;
        return false;
    };
    const fs::path target(path);
    if (!target.has_filename()) {
        return fail("it names a folder");
    }
    // A bare name such as "a.png" has no parent path and goes to the current folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return fail("the folder " + folder.string() + " does not exist");
    }
    std::string why;
    if (!TargetMayBeReplaced(target, why)) {
        return fail(why);
    }
    std::vector<uint8_t> png;
    // The last argument is the bytes per row; rows are packed without padding.
    if (!stbi_write_png_to_func(Append, &png, width, height, channels, pixels.data(), width * channels)) {
        return fail("the image cannot be encoded");
    }
    std::string temp;
    if (!WriteTemporary(folder, target.filename(), png, temp, why)) {
        if (!temp.empty()) {
            unlink(temp.c_str());
        }
        return fail(why);
    }
    // Replaces the target in one step: others see the old picture or the whole new one.
    if (rename(temp.c_str(), target.c_str()) != 0) {
        // Taken before unlink, which may change errno.
        why = Reason();
        unlink(temp.c_str());
        return fail(why);
    }
    return true;
}

}  // namespace kestrova
