#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <utility>

#include "platform/core/ObjectRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/OverlayDrawList.h"

namespace kestrova {

// GPU copies of images: overlay images and material textures (uploaded on first use and when
// their `version` changes) and the camouflage pattern of each material. Needs a current context
// for its whole life.
class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // `repeat`: tiled with mipmaps (surfaces); otherwise clamped without mipmaps (overlay).
    GLuint Image(const OverlayImage& image, bool repeat, uint64_t frame);
    // The material's pattern image, made when the material's version changes.
    GLuint Pattern(const Material& material, uint64_t frame);
    // A 1 x 1 white texture for untextured draws.
    GLuint White() const { return white_; }
    // Frees images that were not used for a while and patterns of removed materials.
    void Collect(uint64_t frame);
    uint64_t UploadCount() const { return uploads_; }

private:
    struct Entry {
        GLuint texture = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        ObjectHandle owner;
        uint64_t lastUsedFrame = 0;
    };
    void Upload(Entry& entry, const OverlayImage& image, bool repeat);

    std::map<std::pair<const void*, bool>, Entry> images_;
    std::map<const Material*, Entry> patterns_;
    GLuint white_ = 0;
    uint64_t uploads_ = 0;
};

}  // namespace kestrova
