/*
 * Hands out shared assets by kind and name, calling the kind's loader only when the store doesn't
 * hold the asset yet. The store owns what it holds, and callers get plain pointers or references.
 */
#include "platform/core/AssetStore.h"

namespace kestrova {

// Registering a kind again replaces its loader but leaves assets already made.
void AssetStore::RegisterLoader(std::string_view kind, Loader loader) {
    loaders_[std::string(kind)] = std::move(loader);
}

bool AssetStore::HasLoader(std::string_view kind) const {
    return loaders_.find(kind) != loaders_.end();
}

Asset* AssetStore::Get(std::string_view kind, std::string_view name, std::string& error) {
    auto key = std::make_pair(std::string(kind), std::string(name));
    if (auto it = assets_.find(key); it != assets_.end()) {
        return it->second.get();
    }
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) {
        error = "no loader for assets of kind " + std::string(kind);
        return nullptr;
    }
    std::unique_ptr<Asset> asset = loader->second(name, error);
    if (!asset) {
        // A loader's own message is kept; the general one fills in only when `error` is empty.
        // Failures aren't stored, so the next request runs the loader again.
        if (error.empty()) {
            error = std::string(kind) + " \"" + std::string(name) + "\" not found";
        }
        return nullptr;
    }
    Asset* raw = asset.get();
    assets_[key] = std::move(asset);
    return raw;
}

// `asset` must not be null. Replacing an entry destroys the old asset, ending pointers handed out
// for it.
Asset& AssetStore::Add(std::string_view kind, std::unique_ptr<Asset> asset) {
    Asset& ref = *asset;
    assets_[std::make_pair(std::string(kind), ref.Name())] = std::move(asset);
    return ref;
}

}  // namespace kestrova
