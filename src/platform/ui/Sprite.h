#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Asset.h"
#include "platform/core/Json.h"
#include "platform/render/OverlayDrawList.h"

namespace kestrova {

// A picture for images and raw images: an RGBA image kept for the whole run.
//
// Built-in names: "white", "circle", "ring", "rounded" (a rounded square), "checker". Other names
// load content/sprites/<name>.json: {"width": W, "height": H, "shape": one of the built-in
// shapes, "color": [r, g, b, a], "color2": [r, g, b, a] (second checker colour)}.
class Sprite final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "Sprite";

    Sprite(std::string name, OverlayImage image) : Asset(std::move(name)), image_(std::move(image)) {}

    const OverlayImage& Image() const { return image_; }
    OverlayImage& MutableImage() { return image_; }

    // Makes a sprite from a description like the one in a sprite file; null with `error` set.
    static std::unique_ptr<Sprite> FromDescription(std::string name, const Json& description,
                                                   std::string& error);
    // Loader for the asset store; `contentDir` holds the sprites folder.
    static std::unique_ptr<Sprite> Load(std::string_view name, const std::string& contentDir,
                                        std::string& error);

private:
    OverlayImage image_;
};

}  // namespace kestrova
