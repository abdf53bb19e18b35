/*
 * Supplies item pictures from the nearest source that has one: the map of this run, then a picture
 * file, then a fresh drawing by the renderer. A hash of the template's text is part of the file
 * name, so a changed template misses its old file by name alone. Picture drives these steps; the
 * finished sprite goes to the engine's asset store, and the map keeps a Ref to it.
 */
#include "menus/outfits/ThumbnailCache.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TemplateStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// Bumped when the way pictures are drawn changes, so that every kept picture is drawn again.
constexpr uint64_t kDrawingVersion = 2;
const Color kBackground = {0.2f, 0.23f, 0.2f};

// Takes the running hash as its start value, so that two texts can be chained; the multiplication
// wraps at 64 bits, as FNV-1a expects.
uint64_t Fnv1a(std::string_view bytes, uint64_t hash) {
    for (unsigned char c : bytes) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// "outfits/bas/Bas00" -> "outfits_bas_Bas00"
std::string FlatName(std::string_view name) {
    std::string flat(name);
    for (char& c : flat) {
        if (c == '/' || c == '\\') {
            c = '_';
        }
    }
    return flat;
}

}  // namespace

ThumbnailCache::ThumbnailCache(Engine& engine, fs::path folder)
    : engine_(engine), folder_(std::move(folder)) {}

ThumbnailCache& ThumbnailCache::Of(Engine& engine) {
    if (ThumbnailCache* cache = engine.GetModule<ThumbnailCache>()) {
        return *cache;
    }
    fs::path folder;
    // Preferences held in memory have no file to sit beside, so the folder stays empty and no
    // picture is written to disk.
    if (Prefs* prefs = engine.GetModule<Prefs>(); prefs && !prefs->InMemory()) {
        folder = prefs->FilePath().parent_path() / "thumbs";
    }
    return engine.AddModule(std::make_unique<ThumbnailCache>(engine, folder));
}

bool ThumbnailCache::TemplateHash(std::string_view name, uint64_t& hash, std::string& error) const {
    fs::path file = engine_.Config().contentDir / "templates" / (std::string(name) + ".json");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
        error = "cannot read the template file " + file.string();
        return false;
    }
    // The salt is "2/128/" here, so a new drawing version or picture size changes the hash
    // although the template text is the same.
    std::string salt = std::to_string(kDrawingVersion) + "/" + std::to_string(kSize) + "/";
    hash = Fnv1a(text.str(), Fnv1a(salt, 14695981039346656037ull));
    return true;
}

fs::path ThumbnailCache::FileOf(std::string_view name) const {
    uint64_t hash = 0;
    std::string error;
    if (folder_.empty() || !TemplateHash(name, hash, error)) {
        return {};
    }
    // Sixteen zero-padded hex digits plus the closing null; Store relies on this fixed length.
    char hex[17];
    std::snprintf(hex, sizeof(hex), "%016llx", static_cast<unsigned long long>(hash));
    return folder_ / (FlatName(name) + "-" + hex + ".png");
}

Sprite* ThumbnailCache::Picture(std::string_view name, std::string& error) {
    // An entry whose sprite is gone counts as a miss and is filled again below.
    if (auto it = pictures_.find(name); it != pictures_.end() && it->second) {
        return it->second.Get();
    }
    uint64_t hash = 0;
    // Called for its error report: FileOf would hide an unreadable template behind an empty path.
    if (!TemplateHash(name, hash, error)) {
        return nullptr;
    }
    fs::path file = FileOf(name);
    OverlayImage image;
    std::string readError;
    // A file that cannot be read or has another size is treated as absent, and the new drawing is
    // written to the same path.
    bool kept = !file.empty() && fs::exists(file) &&
                PngFile::Read(file.string(), image.width, image.height, image.rgba, readError) &&
                image.width == kSize && image.height == kSize;
    if (!kept) {
        if (!Draw(name, image, error)) {
            return nullptr;
        }
        Store(name, file, image);
    }
    auto sprite = std::make_unique<Sprite>("thumbs/" + std::string(name), std::move(image));
    auto& added = static_cast<Sprite&>(engine_.Assets().Add(Sprite::kAssetKind, std::move(sprite)));
    pictures_[std::string(name)] = &added;
    return &added;
}

bool ThumbnailCache::Draw(std::string_view name, OverlayImage& image, std::string& error) {
    Renderer* renderer = engine_.GetModule<Renderer>();
    if (!renderer) {
        error = "no renderer to draw the picture of " + std::string(name);
        return false;
    }
    GameObject* root = engine_.Templates().Get(name, error);
    if (!root || !renderer->RenderObjectImage(*root, kSize, kBackground, image, error)) {
        return false;
    }
    ++drawn_;
    return true;
}

// Writes the picture and removes the pictures of earlier versions of the same template.
void ThumbnailCache::Store(std::string_view name, const fs::path& file, const OverlayImage& image) {
    if (file.empty()) {
        return;
    }
    // A folder that cannot be made shows up as a failed write just below, which is logged.
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string error;
    if (!PngFile::WriteRgba(file.string(), image.width, image.height, image.rgba, error)) {
        engine_.GetLog().Warning("the picture of " + std::string(name) + " is not kept: " + error);
        return;
    }
    std::string prefix = FlatName(name) + "-";
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
        std::string other = entry.path().filename().string();
        // For "outfits/bas/Bas00" the prefix is "outfits_bas_Bas00-". The length test, 16 digits
        // plus 4 for ".png", spares a template whose longer name begins with the same prefix.
        if (entry.path() != file && other.starts_with(prefix) && other.ends_with(".png") &&
            other.size() == prefix.size() + 16 + 4) {
            fs::remove(entry.path(), ec);
        }
    }
}

}  // namespace kestrova
