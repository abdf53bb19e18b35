#pragma once

#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace kestrova {

class Camera;
class Engine;
class Light;
class Material;
class MeshData;
class RenderSettings;

// One mesh to draw this frame, with its world placement.
struct DrawItem {
    const MeshData* mesh;
    const Material* material;  // null: the default material
    Mat4 model;
    Quat rotation;
    Vec3 scale;
    bool castShadows;
    bool receiveShadows;
};

// What the live scenes hold for drawing this frame. Pointers are valid for this frame only.
struct FrameScene {
    std::vector<DrawItem> items;
    // Enabled cameras on active objects, lowest depth first (scene order among equals).
    std::vector<const Camera*> cameras;
    const Light* light = nullptr;
    const RenderSettings* settings = nullptr;

    void Clear() {
        items.clear();
        cameras.clear();
        light = nullptr;
        settings = nullptr;
    }
};

// Walks the live scenes (current, then kept objects) into `out`.
void CollectScene(Engine& engine, FrameScene& out);

}  // namespace kestrova
