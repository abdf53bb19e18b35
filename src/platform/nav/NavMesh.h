#pragma once

#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/math/Vec3.h"
#include "platform/nav/NavMeshSettings.h"

namespace kestrova {

// A built Detour navigation mesh (one tile) with a query object for placing points on it.
// Immutable once built, so several scenes' runs can share it from the cache.
class NavMesh {
public:
    // Builds from world-space triangles (three indices each, clockwise seen from above for a
    // walkable floor, as MeshData stores them). Null with `error` set when nothing walkable results.
    static std::unique_ptr<NavMesh> Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                          const NavMeshSettings& settings, std::string& error);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Nearest point on the mesh within `halfExtents` of `point`; false when there is none.
    bool FindNearest(Vec3 point, Vec3 halfExtents, Vec3& onMesh, dtPolyRef* polygon = nullptr) const;
    int PolygonCount() const { return polygonCount_; }
    const NavMeshSettings& Settings() const { return settings_; }
    dtNavMesh& Detour() const { return *mesh_; }
    const dtNavMeshQuery& Query() const { return *query_; }

private:
    NavMesh() = default;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    NavMeshSettings settings_;
    int polygonCount_ = 0;
};

}  // namespace kestrova
