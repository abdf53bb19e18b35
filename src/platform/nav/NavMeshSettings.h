#pragma once

namespace kestrova {

// How a navigation mesh is voxelised, in world units and degrees. The agent values are those
// of the largest agent that must fit: narrower gaps and higher steps are left out.
struct NavMeshSettings {
    float cellSize = 0.3f;
    // Surfaces come out up to one cell height above the geometry, so keep this small.
    float cellHeight = 0.1f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
};

}  // namespace kestrova
