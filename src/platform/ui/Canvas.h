#pragma once

#include <span>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace kestrova {

class Screen;

// How canvas units map to screen pixels: a fixed factor, or following the screen's size.
enum class CanvasScaleMode { kConstantPixelSize, kScaleWithScreenSize };
constexpr std::string_view kCanvasScaleModeNames[] = {"constantPixelSize", "scaleWithScreenSize"};
constexpr std::span<const std::string_view> EnumNames(CanvasScaleMode) {
    return kCanvasScaleModeNames;
}

// The root of a user-interface tree. It covers the whole screen; its descendants with a
// RectTransform are laid out inside it in canvas units, drawn in tree order (later siblings and
// children on top) and hit in the reverse order.
class Canvas final : public Component {
    KESTROVA_COMPONENT(Canvas)

public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    CanvasScaleMode scaleMode = CanvasScaleMode::kScaleWithScreenSize;
    // The screen size the layout was authored for (scale-with-screen-size mode).
    Vec2 referenceResolution{800, 600};
    // 0 scales with the width, 1 with the height, in between blends the two (logarithmically).
    float matchWidthOrHeight = 0;
    // Screen pixels per canvas unit in constant-pixel-size mode.
    float scaleFactor = 1;
    // Canvases with a higher order draw later (on top) and are hit first.
    int sortOrder = 0;

    // Screen pixels per canvas unit on `screen`.
    float Scale(const Screen& screen) const;
};

}  // namespace kestrova
