/*
 * Flattens the live scenes into one FrameScene that the drawing passes read instead of walking
 * objects themselves. CollectScene empties the output, filters objects and components, and hands
 * each remaining component to CollectComponent, which sorts it by type name. The result borrows
 * raw pointers from the components, so it must be collected again after scene changes.
 */
#include "platform/render/SceneCollector.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace kestrova {

namespace {

void AddMeshRenderer(const MeshRenderer& renderer, FrameScene& out) {
    const MeshData* mesh = renderer.mesh.Get();
    // Skipping here means every DrawItem has a mesh, which the passes rely on when they
    // dereference item.mesh.
    if (!mesh) {
        return;
    }
    const Transform& t = renderer.GetTransform();
    Vec3 scale = t.LossyScale();
    Quat rotation = t.Rotation();
    out.items.push_back({mesh, renderer.material.Get(), Mat4::TRS(t.Position(), rotation, scale), rotation,
                         scale, renderer.castShadows, renderer.receiveShadows});
}

// The first enabled light and the first settings in walk order win; later ones match no branch and
// are ignored.
void CollectComponent(const Component& c, FrameScene& out) {
    std::string_view type = c.TypeName();
    if (type == MeshRenderer::kTypeName) {
        AddMeshRenderer(static_cast<const MeshRenderer&>(c), out);
    } else if (type == Camera::kTypeName) {
        out.cameras.push_back(static_cast<const Camera*>(&c));
    } else if (type == Light::kTypeName && !out.light) {
        out.light = static_cast<const Light*>(&c);
    } else if (type == RenderSettings::kTypeName && !out.settings) {
        out.settings = static_cast<const RenderSettings*>(&c);
    }
}

}  // namespace

void CollectScene(Engine& engine, FrameScene& out) {
    out.Clear();
    for (Scene* scene : engine.Scenes().LiveScenes()) {
        for (const auto& object : scene->Objects()) {
            if (!object->ActiveInHierarchy() || object->IsBeingDestroyed()) {
                continue;
            }
            for (const auto& component : object->Components()) {
                if (component->Enabled() && !component->IsBeingDestroyed()) {
                    CollectComponent(*component, out);
                }
            }
        }
    }
    // Depths 1, 0, 0 become 0, 0, 1, with the two zeros still in walk order.
    std::stable_sort(out.cameras.begin(), out.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

}  // namespace kestrova
