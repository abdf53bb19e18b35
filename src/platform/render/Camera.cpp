/*
 * Turns a camera's settings and its object's placement into a CameraView, and finds the main
 * camera among the live scenes. Enabling and disabling enters the camera in CameraVisibility and
 * takes it out again. The settings stay as written; values a projection cannot use are corrected
 * only in the view handed out.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/render/CameraVisibility.h"

namespace kestrova {

void Camera::Reflect(Reflector& r) {
    r.Field("fieldOfView", fieldOfView);
    r.Field("nearClip", nearClip);
    r.Field("farClip", farClip);
    r.Field("isMain", isMain);
    r.Field("depth", depth);
}

void Camera::OnEnable() {
    if (auto* visibility = GetEngine().GetModule<CameraVisibility>()) {
        visibility->Add(*this);
    }
}

void Camera::OnDisable() {
    if (auto* visibility = GetEngine().GetModule<CameraVisibility>()) {
        visibility->Remove(*this);
    }
}

CameraView Camera::View(const Screen& screen) const {
    const Transform& t = GetTransform();
    CameraView view;
    view.position = t.Position();
    view.rotation = t.Rotation();
    // A perspective needs an angle strictly between 0 and 180 degrees.
    view.fieldOfView = std::clamp(fieldOfView, 1.0f, 179.0f);
    view.nearClip = std::max(nearClip, 1e-3f);
    // Built on the corrected near distance so that far lies beyond it: 0 for both gives 0.001 and
    // 0.002.
    view.farClip = std::max(farClip, view.nearClip * 2);
    // At least one pixel each way, so the ratio of width to height stays finite.
    view.screenWidth = static_cast<float>(std::max(screen.Width(), 1));
    view.screenHeight = static_cast<float>(std::max(screen.Height(), 1));
    return view;
}

Camera* Camera::Main(Engine& engine) {
    for (Scene* scene : engine.Scenes().LiveScenes()) {
        for (const auto& object : scene->Objects()) {
            if (!object->ActiveInHierarchy() || object->IsBeingDestroyed()) {
                continue;
            }
            for (const auto& component : object->Components()) {
                // The type name check is what makes the static_cast below valid.
                if (component->TypeName() != kTypeName || !component->Enabled() ||
                    component->IsBeingDestroyed()) {
                    continue;
                }
                auto* camera = static_cast<Camera*>(component.get());
                if (camera->isMain) {
                    return camera;
                }
            }
        }
    }
    return nullptr;
}

}  // namespace kestrova
