#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Json.h"
#include "platform/math/Color.h"
#include "platform/render/OverlayDrawList.h"

namespace kestrova {

// Procedural camouflage looks a material can wear instead of a plain colour.
enum class CamoPattern : int {
    kNone,
    kWoodland,
    kDesert,
    kUrban,
    kSnow,
    kDigital,
    kTigerStripe,
    kFlecktarn,
};

// The JSON name of a pattern ("woodland", "tigerStripe" ...) and back; false for an unknown name.
std::string_view CamoPatternName(CamoPattern pattern);
bool CamoPatternFromName(std::string_view name, CamoPattern& out);

// How a surface looks. Shared by every MeshRenderer that refers to it, so changing a field
// changes all of them. Loaded from content/materials/<name>.json or made by code.
class Material final : public Asset {
public:
    static constexpr std::string_view kAssetKind = "Material";

    explicit Material(std::string name) : Asset(std::move(name)) {}

    // Tints the pattern or texture; alpha is used when `transparent`.
    Color color = Color::White();
    CamoPattern pattern = CamoPattern::kNone;
    // The pattern's colours, darkest last; empty takes the pattern's own palette.
    std::vector<Color> patternColors;
    // Size in world units of one repeat of the pattern.
    float patternScale = 1.5f;
    uint32_t patternSeed = 1;
    // An image drawn with the mesh's uvs (v = 0 is the image's top row); wins over the pattern.
    std::shared_ptr<const OverlayImage> texture;
    // Ignores the sun, ambient light and shadows (markers, view cones).
    bool unlit = false;
    // Alpha blended after the opaque objects, without writing depth.
    bool transparent = false;
    bool doubleSided = false;
    // Shades each triangle with its own face normal: the faceted low-poly look.
    bool flatShading = false;
    // Strength of the sun's highlight, 0 to 1.
    float specular = 0.1f;
    // Light the surface gives off by itself, added after lighting.
    Color emission = Color::Black();
    // Bump after changing `pattern`, `patternColors` or `patternSeed` so the pattern is made anew.
    uint64_t version = 1;

    // Reads the fields above from a JSON object; an unknown key or a value of the wrong type fails
    // with `error` naming the key.
    static std::unique_ptr<Material> FromJson(std::string name, const Json& doc, std::string& error);
};

}  // namespace kestrova
