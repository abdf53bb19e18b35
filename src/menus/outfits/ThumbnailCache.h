#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace kestrova {

class Engine;

// Pictures of item templates for the shop lists. Each is drawn once by the renderer (the template
// alone, with a fixed camera and light) and kept as <data>/thumbs/<template>-<hash>.png, the hash
// taken from the template file's text, so a changed model is drawn again and its old picture
// removed. Pictures live in the asset store for the rest of the run. Without a data folder they are
// drawn once per run.
class ThumbnailCache final : public EngineModule {
public:
    static constexpr int kSize = 128;

    // `folder` holds the picture files; empty keeps none.
    ThumbnailCache(Engine& engine, std::filesystem::path folder);
    // The engine's cache, made on first use in "thumbs" beside the stored key table.
    static ThumbnailCache& Of(Engine& engine);

    // The picture of template `name` ("outfits/bas/Bas00"); null with `error` when the template cannot
    // be read or drawn. A picture file that cannot be written is logged and the picture still given.
    Sprite* Picture(std::string_view name, std::string& error);

    // Pictures the renderer drew in this run (not read from files).
    int DrawnCount() const { return drawn_; }
    // The file that holds (or would hold) the picture of `name` as its template reads now; empty
    // without a folder or a readable template.
    std::filesystem::path FileOf(std::string_view name) const;

private:
    bool TemplateHash(std::string_view name, uint64_t& hash, std::string& error) const;
    bool Draw(std::string_view name, OverlayImage& image, std::string& error);
    void Store(std::string_view name, const std::filesystem::path& file, const OverlayImage& image);

    Engine& engine_;
    std::filesystem::path folder_;
    std::map<std::string, Ref<Sprite>, std::less<>> pictures_;
    int drawn_ = 0;
};

}  // namespace kestrova
