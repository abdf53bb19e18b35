#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/ui/UiSystem.h"

namespace kestrova {

void Canvas::Reflect(Reflector& r) {
    r.Field("scaleMode", scaleMode);
    r.Field("referenceResolution", referenceResolution);
    r.Field("matchWidthOrHeight", matchWidthOrHeight);
    r.Field("scaleFactor", scaleFactor);
    r.Field("sortOrder", sortOrder);
}

void Canvas::OnEnable() {
    if (auto* ui = GetEngine().GetModule<UiSystem>()) {
        ui->AddCanvas(*this);
    }
}

void Canvas::OnDisable() {
    if (auto* ui = GetEngine().GetModule<UiSystem>()) {
        ui->RemoveCanvas(*this);
    }
}

namespace {

// Scale factors and reference resolutions come from data and may be anything (1e39 reads as
// infinity): the scale stays within what a screen can show, so the layout built on it stays finite.
constexpr float kMinScale = 1.0f / 1024;
constexpr float kMaxScale = 1024;

}  // namespace

float Canvas::Scale(const Screen& screen) const {
    if (scaleMode != CanvasScaleMode::kScaleWithScreenSize) {
        return scaleFactor > 0 ? std::min(scaleFactor, kMaxScale) : 1;
    }
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.Width() <= 0 ||
        screen.Height() <= 0) {
        return 1;
    }
    float logWidth = std::log2(static_cast<float>(screen.Width()) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(screen.Height()) / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    return std::isnan(scale) ? 1 : std::clamp(scale, kMinScale, kMaxScale);
}

}  // namespace kestrova
