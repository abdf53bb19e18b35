/*
 * Rasterises simple shapes into RGBA images, sized and coloured by a JSON description. Load turns
 * a built-in name into a small description of its own and reads a file for other names; both end
 * in FromDescription, which validates everything before it allocates pixels. Failures return null
 * with `error` set.
 */
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ContentPath.h"
#include "platform/core/FieldTraits.h"

namespace kestrova {

namespace {

// Bounds the pixel buffer: 2048 x 2048 x 4 bytes is 16 MiB at most.
constexpr int kMaxSide = 2048;

// Coverage of one pixel centre (u, v in [0, 1]) by a shape.
float Coverage(std::string_view shape, float u, float v, float pixel) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy);
    // Softens the outline over one pixel: a centre exactly on the edge gets 0.5, half a pixel
    // inside gives 1 and half a pixel outside gives 0.
    auto edge = [pixel](float distanceInside) {
        return std::clamp(distanceInside / pixel + 0.5f, 0.0f, 1.0f);
    };
    if (shape == "circle") {
        return edge(0.5f - r);
    }
    if (shape == "ring") {
        // The smaller of the two coverages keeps only the band between radius 0.36 and 0.5.
        return std::min(edge(0.5f - r), edge(r - 0.36f));
    }
    if (shape == "rounded") {
        constexpr float kRadius = 0.2f;
        // Measures how far the point lies outside an inner square reaching 0.3 from the centre;
        // points within kRadius of that square are inside, which rounds the corners. At dx = 0.5,
        // dy = 0 the distance is 0.2, exactly on the edge.
        float qx = std::max(std::abs(dx) - (0.5f - kRadius), 0.0f);
        float qy = std::max(std::abs(dy) - (0.5f - kRadius), 0.0f);
        return edge(kRadius - std::sqrt(qx * qx + qy * qy));
    }
    // "white" and "checker" cover the whole image.
    return 1;
}

bool IsShape(std::string_view shape) {
    return shape == "white" || shape == "circle" || shape == "ring" || shape == "rounded" ||
           shape == "checker";
}

}  // namespace

std::unique_ptr<Sprite> Sprite::FromDescription(std::string name, const Json& description,
                                                std::string& error) {
    if (!description.is_object()) {
        error = "a sprite description is a JSON object";
        return nullptr;
    }
    int width = description.value("width", 64);
    int height = description.value("height", 64);
    std::string shape = description.value("shape", std::string("white"));
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "sprite size must be between 1 and " + std::to_string(kMaxSide);
        return nullptr;
    }
    if (!IsShape(shape)) {
        error = "unknown sprite shape \"" + shape + "\"";
        return nullptr;
    }
    Color colors[2] = {Color::White(), Color{0.6f, 0.6f, 0.6f, 1}};
    const char* keys[2] = {"color", "color2"};
    for (int i = 0; i < 2; ++i) {
        if (!description.contains(keys[i])) {
            continue;
        }
        const Json& value = description[keys[i]];
        // Alpha starts at 1, so a colour of three numbers is opaque.
        float rgba[4] = {0, 0, 0, 1};
        float rgb[3] = {0, 0, 0};
        std::string why;
        bool ok = value.is_array() && value.size() == 4 ? ReadNumbers(value, rgba, why)
                                                        : ReadNumbers(value, rgb, why);
        // Three numbers were read into rgb and must be copied over; four went straight into rgba.
        if (ok && value.size() == 3) {
            std::copy(rgb, rgb + 3, rgba);
        }
        if (!ok) {
            error = std::string("\"") + keys[i] + "\": expected [r, g, b] or [r, g, b, a]";
            return nullptr;
        }
        colors[i] = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    OverlayImage image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    // One pixel in uv units, taken from the shorter side: a 64 x 32 image uses 1/32.
    float pixel = 1.0f / static_cast<float>(std::min(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples at pixel centres, so a 4-pixel row uses u = 0.125, 0.375, 0.625 and 0.875.
            float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
            Color c = colors[0];
            // Eight cells along each side, whatever the size: at width 64, x = 8 falls in column
            // 1, which with row 0 adds up to an odd number and takes the second colour.
            if (shape == "checker" && ((x * 8 / width) + (y * 8 / height)) % 2 == 1) {
                c = colors[1];
            }
            // The shape affects alpha only; pixels outside it keep their colour, so the RGB is not
            // premultiplied.
            float a = c.a * Coverage(shape, u, v, pixel);
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
    }
    return std::make_unique<Sprite>(std::move(name), std::move(image));
}

std::unique_ptr<Sprite> Sprite::Load(std::string_view name, const std::string& contentDir,
                                     std::string& error) {
    // Built-in names win, so a sprite file with such a name is never read.
    if (IsShape(name)) {
        Json description{{"shape", std::string(name)},
                         {"width", name == "white" ? 4 : 64},
                         {"height", name == "white" ? 4 : 64}};
        return FromDescription(std::string(name), description, error);
    }
    std::filesystem::path file;
    Json doc;
    if (!ContentFile(std::filesystem::path(contentDir) / "sprites", std::string(name) + ".json", file,
                     error) ||
        !ReadJsonFile(file, doc, error)) {
        return nullptr;
    }
    auto sprite = FromDescription(std::string(name), doc, error);
    if (!sprite) {
        // FromDescription knows nothing of files, so the path is added here to show which one
        // failed.
        error = file.string() + ": " + error;
    }
    return sprite;
}

}  // namespace kestrova
