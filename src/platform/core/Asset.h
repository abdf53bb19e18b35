#pragma once

#include <string>
#include <string_view>

#include "platform/core/ObjectRegistry.h"

namespace kestrova {

// A shared resource made from content data (a sound clip, a material, a mesh, an animation
// controller). Owned by the AssetStore for the whole run; scene fields refer to it by name.
// Each asset class declares `static constexpr std::string_view kAssetKind`.
class Asset : public Object {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

}  // namespace kestrova
