#pragma once

#include <vector>

#include "platform/math/CameraView.h"
#include "platform/math/Vec3.h"

namespace kestrova {

class GameObject;
struct FrameScene;

// Adds the mesh renderers of `root` and of its descendants to `out.items`, following the objects'
// own active flags rather than their scene's state, so that a template (which never wakes) can be
// drawn on its own.
void CollectObject(const GameObject& root, FrameScene& out);

// A camera on a square picture that sees the object from the front (+z side), a little from the right
// and from above (the same angle for every picture, so items compare well), as close as shows every
// one of `points` (world positions of its vertices) with a small margin.
CameraView FramingView(const std::vector<Vec3>& points, int size);

// The world positions of the vertices of every item of `scene`.
std::vector<Vec3> ScenePoints(const FrameScene& scene);

}  // namespace kestrova
