/*
 * Paints a square camouflage image pixel by pixel from seeded noise. MakeCamoImage turns each
 * pixel into (u, v), LayerAt finds the topmost recipe layer covering that point, and the layer's
 * number picks the colour. Index 0 is the base, so each built-in palette holds one colour more
 * than its recipe has layers. The result depends only on the arguments, so the same seed gives the
 * same picture.
 */
#include "platform/render/CamoImage.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"

namespace kestrova {

namespace {

constexpr Color Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255};
}

// Mixes a lattice point and a seed into scattered bits. Unsigned arithmetic wraps, so overflow is
// well defined.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Value noise in [0, 1] over a lattice of cellsX x cellsY that wraps, so the image tiles.
float WrappedNoise(float u, float v, int cellsX, int cellsY, uint32_t seed) {
    float x = u * static_cast<float>(cellsX), y = v * static_cast<float>(cellsY);
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto lattice = [&](int i, int j) {
        // Folds the index back into 0 to cellsX - 1, negatives included: with 3 cells, 3 becomes 0
        // and -1 becomes 2. The right edge thus shares its lattice values with the left one, which
        // hides the seam.
        auto wi = static_cast<uint32_t>(((i % cellsX) + cellsX) % cellsX);
        auto wj = static_cast<uint32_t>(((j % cellsY) + cellsY) % cellsY);
        // The low 24 bits fit a float exactly, so the quotient runs from 0 to 1 inclusive.
        return static_cast<float>(Hash(wi, wj, seed) & 0xffffff) / static_cast<float>(0xffffff);
    };
    // Smoothstep weights are flat at both ends of a cell, so no creases show along the lattice
    // lines.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * sx;
    float bottom = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Three octaves, still wrapping; about 0.5 on average. `stretch` more cells along v than along u
// make blobs that run sideways.
float Fbm(float u, float v, int cells, int stretch, uint32_t seed) {
    float sum = 0, weight = 0.57f;
    // Doubling the cells keeps their count whole, which the wrapping relies on, while the weight
    // halves. The seed shift gives each octave its own lattice.
    for (int octave = 0, c = cells; octave < 3; ++octave, c *= 2, weight *= 0.5f) {
        sum += WrappedNoise(u, v, c, c * stretch, seed + static_cast<uint32_t>(octave) * 17) * weight;
    }
    // The weights 0.57, 0.285 and 0.1425 add up to 0.57 * 1.75, so dividing brings the sum back to
    // the 0 to 1 range that the thresholds are written for.
    return sum / (0.57f * 1.75f);
}

// One layer of blobs painted over the layers below: where the noise passes `threshold`.
struct BlobLayer {
    int cells;
    float threshold;
};

// The recipe of a pattern: blob layers painted over the base colour, pixel blocks for the
// digital look, and stretched stripes for the tiger stripe.
struct Recipe {
    std::vector<BlobLayer> layers;
    int block = 1;    // pixels per square of the digital look
    int stretch = 1;  // > 1 stretches the blobs sideways
    bool stripes = false;
};

Recipe RecipeOf(CamoPattern pattern) {
    switch (pattern) {
        case CamoPattern::kWoodland:
            return {{{3, 0.50f}, {4, 0.56f}, {5, 0.63f}}, 1, 2, false};
        case CamoPattern::kDesert:
            return {{{2, 0.54f}, {4, 0.62f}}, 1, 1, false};
        case CamoPattern::kUrban:
            return {{{3, 0.48f}, {4, 0.57f}, {6, 0.66f}}, 1, 1, false};
        case CamoPattern::kSnow:
            return {{{3, 0.60f}, {5, 0.68f}}, 1, 2, false};
        case CamoPattern::kDigital:
            return {{{4, 0.48f}, {6, 0.56f}, {8, 0.64f}}, 8, 1, false};
        case CamoPattern::kTigerStripe:
            // The last two entries only add stripe passes: LayerAt takes the band path for them
            // and reads neither their cells nor their threshold.
            return {{{3, 0.52f}, {2, 0.0f}, {2, 0.0f}}, 1, 1, true};
        case CamoPattern::kFlecktarn:
            return {{{6, 0.52f}, {10, 0.60f}, {12, 0.64f}, {14, 0.68f}}, 1, 1, false};
        case CamoPattern::kNone:
            break;
    }
    return {};
}

// Index into the palette of the layer showing at (u, v).
size_t LayerAt(const Recipe& recipe, float u, float v, uint32_t seed) {
    size_t colour = 0;
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const BlobLayer& layer = recipe.layers[i];
        // Gives each layer a seed of its own, so its noise does not repeat that of the layer
        // below.
        auto layerSeed = seed * 7919u + static_cast<uint32_t>(i) * 104729u;
        if (recipe.stripes && i > 0) {
            // Wavy bands across the image; the second band set is thinner and darker.
            float warp = Fbm(u, v, 3, 1, layerSeed) * 0.9f;
            // Whole band counts, 5 and then 9, make the sine end where it began, so the stripes
            // meet across the top and bottom edges. The warp shifts them by up to 0.9 of a period.
            float band = std::sin((v * (i == 1 ? 5 : 9) + warp) * 2 * kPi);
            if (band > (i == 1 ? 0.55f : 0.8f)) {
                colour = i + 1;
            }
            continue;
        }
        if (Fbm(u, v, layer.cells, recipe.stretch, layerSeed) > layer.threshold) {
            // Later layers overwrite earlier ones, so the highest layer that passes wins.
            colour = i + 1;
        }
    }
    return colour;
}

uint8_t ToByte(float c) {
    // Clamped first because a result outside 0 to 255 would not fit the byte; 0.5 gives 128.
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

}  // namespace

std::vector<Color> DefaultCamoPalette(CamoPattern pattern) {
    switch (pattern) {
        case CamoPattern::kWoodland:
            return {Rgb(124, 128, 84), Rgb(74, 92, 52), Rgb(98, 72, 46), Rgb(34, 32, 28)};
        case CamoPattern::kDesert:
            return {Rgb(206, 184, 140), Rgb(168, 138, 96), Rgb(124, 96, 66)};
        case CamoPattern::kUrban:
            return {Rgb(168, 170, 172), Rgb(120, 122, 126), Rgb(78, 80, 86), Rgb(36, 38, 42)};
        case CamoPattern::kSnow:
            return {Rgb(236, 238, 240), Rgb(190, 196, 202), Rgb(132, 138, 146)};
        case CamoPattern::kDigital:
            return {Rgb(138, 140, 104), Rgb(96, 108, 70), Rgb(110, 88, 62), Rgb(48, 50, 40)};
        case CamoPattern::kTigerStripe:
            return {Rgb(120, 126, 78), Rgb(72, 86, 46), Rgb(50, 60, 34), Rgb(24, 24, 20)};
        case CamoPattern::kFlecktarn:
            return {Rgb(132, 134, 96), Rgb(96, 112, 64), Rgb(62, 84, 48), Rgb(104, 80, 54), Rgb(30, 30, 26)};
        case CamoPattern::kNone:
            break;
    }
    return {Color::White()};
}

OverlayImage MakeCamoImage(CamoPattern pattern, const std::vector<Color>& palette, uint32_t seed, int size) {
    size = std::max(size, 8);
    std::vector<Color> colours = palette.empty() ? DefaultCamoPalette(pattern) : palette;
    Recipe recipe = RecipeOf(pattern);
    OverlayImage image;
    image.width = size;
    image.height = size;
    image.rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Snaps to the top left pixel of the block, so a whole block samples one point: with
            // block 8, x = 13 samples at 8. A block of 1 changes nothing.
            int bx = x / recipe.block * recipe.block, by = y / recipe.block * recipe.block;
            float u = static_cast<float>(bx) / static_cast<float>(size);
            float v = static_cast<float>(by) / static_cast<float>(size);
            size_t layer = pattern == CamoPattern::kNone ? 0 : LayerAt(recipe, u, v, seed);
            // There is at least one colour here, so the subtraction cannot wrap. With two colours,
            // layer 3 takes index 1.
            const Color& c = colours[std::min(layer, colours.size() - 1)];
            uint8_t* px = &image.rgba[(static_cast<size_t>(y) * size + x) * 4];
            px[0] = ToByte(c.r);
            px[1] = ToByte(c.g);
            px[2] = ToByte(c.b);
            px[3] = 255;
        }
    }
    return image;
}

}  // namespace kestrova
