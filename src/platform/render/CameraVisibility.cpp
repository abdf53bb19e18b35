#include "platform/render/CameraVisibility.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"

namespace kestrova {

bool CameraVisibility::SphereVisible(Vec3 centre, float radius) {
    if (gatheredFrame_ != engine_.GetTime().FrameCount()) {
        Gather();
    }
    for (const Frustum& frustum : frustums_) {
        if (frustum.SphereVisible(centre, radius)) {
            return true;
        }
    }
    return false;
}

void CameraVisibility::Gather() {
    gatheredFrame_ = engine_.GetTime().FrameCount();
    frustums_.clear();
    const Screen& screen = engine_.GetScreen();
    for (Scene* scene : engine_.Scenes().LiveScenes()) {
        for (const auto& object : scene->Objects()) {
            if (!object->ActiveInHierarchy() || object->IsBeingDestroyed()) {
                continue;
            }
            const auto* camera = object->GetComponent<Camera>();
            if (camera && camera->Enabled()) {
                CameraView view = camera->View(screen);
                frustums_.emplace_back(view.ProjectionMatrix() * view.ViewMatrix());
            }
        }
    }
}

}  // namespace kestrova
