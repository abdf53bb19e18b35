#pragma once

#include "platform/math/CameraView.h"
#include "platform/math/Vec3.h"

namespace kestrova {

class GameObject;
struct FrameScene;

// Adds the mesh renderers of `root` and of its descendants to `out.items`, following the objects'
// own active flags rather than their scene's state, so that a template (which never wakes) can be
// drawn on its own.
void CollectObject(const GameObject& root, FrameScene& out);

// A camera on a square picture that frames the sphere (`centre`, `radius`) from the front (+z side),
// a little from the right and from above; the same for every picture, so items compare well.
CameraView FramingView(Vec3 centre, float radius, int size);

}  // namespace kestrova
