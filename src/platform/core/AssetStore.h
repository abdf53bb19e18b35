#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"

namespace kestrova {

// Named assets by kind, made on first request by the loader its module registered, and kept
// for the whole run.
class AssetStore {
public:
    // Makes the asset `name` of one kind, or returns null and sets `error`.
    using Loader = std::function<std::unique_ptr<Asset>(std::string_view name, std::string& error)>;

    void RegisterLoader(std::string_view kind, Loader loader);
    bool HasLoader(std::string_view kind) const;
    Asset* Get(std::string_view kind, std::string_view name, std::string& error);
    template <class T>
    T* Get(std::string_view name, std::string& error) {
        return static_cast<T*>(Get(T::kAssetKind, name, error));
    }
    // Adds an asset made by code (run-time meshes, test fixtures); replaces one of the same name.
    Asset& Add(std::string_view kind, std::unique_ptr<Asset> asset);

private:
    std::map<std::string, Loader, std::less<>> loaders_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Asset>> assets_;
};

}  // namespace kestrova
