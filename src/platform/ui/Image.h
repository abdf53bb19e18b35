#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace kestrova {

// A coloured rectangle (a panel), optionally showing a sprite stretched over the rect.
class Image final : public Graphic {
    KESTROVA_COMPONENT(Image)

public:
    void Reflect(Reflector& r) override;
    void Draw(UiPainter& painter, const RectTransform& rect, float alpha, UiSystem& ui) override;

    Ref<Sprite> sprite;  // none: plain colour
    // Part shown, from the left edge (1 shows all).
    float fillAmount = 1;
};

}  // namespace kestrova
