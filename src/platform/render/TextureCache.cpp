/*
 * Keeps OpenGL textures in step with CPU-side images by comparing versions on each request.
 * `Image` and `Pattern` look up an entry, go through `Upload` when it is new or stale, and stamp
 * it with the caller's frame number. `Collect` then frees entries, by age for images and by owner
 * for patterns. Both maps are keyed by address, so extra fields in the entry tell a reused address
 * from the old object.
 */
#include "platform/render/TextureCache.h"

#include "platform/render/CamoImage.h"

namespace kestrova {

namespace {

constexpr uint64_t kIdleFrames = 120;
constexpr int kPatternSize = 256;

}  // namespace

TextureCache::TextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : images_) {
        glDeleteTextures(1, &entry.texture);
    }
    for (auto& [key, entry] : patterns_) {
        glDeleteTextures(1, &entry.texture);
    }
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::Image(const OverlayImage& image, bool repeat, uint64_t frame) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        // Too little pixel data would make the upload read past the buffer; a 2 x 2 image needs 16
        // bytes. White stands in and no entry is made.
        return white_;
    }
    // Wrap and filter modes belong to the texture, so one image used both ways gets two entries.
    Entry& entry = images_[{&image, repeat}];
    // The size is part of the key so that a new image at a freed one's address is not mistaken
    // for it.
    if (!entry.texture || entry.version != image.version || entry.width != image.width ||
        entry.height != image.height) {
        Upload(entry, image, repeat);
    }
    entry.lastUsedFrame = frame;
    return entry.texture;
}

GLuint TextureCache::Pattern(const Material& material, uint64_t frame) {
    Entry& entry = patterns_[&material];
    // The handle tells a new material at a freed one's address apart even when the versions are
    // equal.
    if (!entry.texture || entry.version != material.version || entry.owner != material.Handle()) {
        OverlayImage image =
            MakeCamoImage(material.pattern, material.patternColors, material.patternSeed, kPatternSize);
        // `Upload` copies this version into the entry, where the next call compares it with the
        // material's.
        image.version = material.version;
        Upload(entry, image, true);
        entry.owner = material.Handle();
    }
    entry.lastUsedFrame = frame;
    return entry.texture;
}

void TextureCache::Upload(Entry& entry, const OverlayImage& image, bool repeat) {
    if (!entry.texture) {
        glGenTextures(1, &entry.texture);
    }
    glBindTexture(GL_TEXTURE_2D, entry.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (repeat) {
        // Has to follow every upload of level 0, as the smaller levels are computed from it.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    entry.version = image.version;
    entry.width = image.width;
    entry.height = image.height;
    ++uploads_;
}

void TextureCache::Collect(uint64_t frame) {
    for (auto it = images_.begin(); it != images_.end();) {
        // An image last used at frame 100 survives 220 and goes at 221. The subtraction is
        // unsigned, so `frame` must not be behind the last use.
        if (frame - it->second.lastUsedFrame > kIdleFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = patterns_.begin(); it != patterns_.end();) {
        // Age plays no part here: an idle pattern stays while its handle still resolves to the
        // same material.
        if (ObjectRegistry::Resolve(it->second.owner) != it->first) {
            glDeleteTextures(1, &it->second.texture);
            it = patterns_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kestrova
