#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec2.h"

namespace kestrova {

class Screen;

// The root of a user-interface tree. It covers the whole screen; its descendants with a
// RectTransform are laid out inside it in canvas units, drawn in tree order (later siblings and
// children on top) and hit in the reverse order.
class Canvas final : public Component {
    KESTROVA_COMPONENT(Canvas)

public:
    enum ScaleMode { kConstantPixelSize = 0, kScaleWithScreenSize = 1 };

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    int scaleMode = kScaleWithScreenSize;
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
