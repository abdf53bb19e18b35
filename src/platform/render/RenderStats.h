#pragma once

namespace kestrova {

// What the renderer drew in its last frame: every draw call and triangle, shadow pass and overlay
// included.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int shadowDrawCalls = 0;
    int overlayDrawCalls = 0;
    // Mesh renderers that passed view culling, over all cameras.
    int visibleObjects = 0;
};

}  // namespace kestrova
