#pragma once

#include "platform/core/Ref.h"
#include "platform/math/Vec2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace kestrova {

// A texture shown through a chosen window of it (`uvPosition`, `uvSize`, from the bottom-left of
// the texture, in fractions), tinted by `color`.
class RawImage final : public Graphic {
    KESTROVA_COMPONENT(RawImage)

public:
    void Reflect(Reflector& r) override;
    void Draw(UiPainter& painter, const RectTransform& rect, float alpha, UiSystem& ui) override;

    Ref<Sprite> texture;
    Vec2 uvPosition{0, 0};
    Vec2 uvSize{1, 1};

    // Shows an image made by code instead of `texture`; the image must outlive its use here
    // (null goes back to `texture`).
    void SetImage(const OverlayImage* image) { image_ = image; }
    const OverlayImage* ShownImage() const;

private:
    const OverlayImage* image_ = nullptr;
};

}  // namespace kestrova
