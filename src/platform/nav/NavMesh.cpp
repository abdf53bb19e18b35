/*
 * Turns a triangle soup into a one-tile Detour mesh and answers nearest-point queries on it. Build
 * checks its input, then Voxelise rasterises the triangles into a height grid split into regions,
 * and Polygonise traces those regions into polygons. Both work on one RecastStages, where each
 * step reads what the step before it filled in. The polygons are then packed into a data block
 * that the Detour mesh takes over, and a query object is tied to that mesh.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>

namespace kestrova {

namespace {

// Recast's intermediate results, freed together however the build ends.
struct RecastStages {
    rcHeightfield* heightfield = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastStages() {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// The default dtQueryFilter passes polygons that have at least one flag bit set, so a polygon with
// flags 0 is never found or crossed.
constexpr unsigned short kWalkableFlag = 1;

rcConfig MakeConfig(const NavMeshSettings& s, const std::vector<Vec3>& vertices) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Recast wants these in whole cells. Height and radius round up and climb rounds down, so the
    // voxel agent is never smaller or more agile than asked: radius 0.5 with cells of 0.3 is 1.67,
    // hence 2 cells or 0.6 units.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12 / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells, so their world size changes with cellSize: 64 cells of 0.3 by
    // 0.3 cover 5.76 square units. Isolated regions smaller than that are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6 * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    // Reads the vector as a packed float array, which relies on Vec3 being exactly three floats
    // and on the list not being empty; Build checks the latter first.
    rcCalcBounds(&vertices[0].x, static_cast<int>(vertices.size()), cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

bool Voxelise(rcContext& ctx, const rcConfig& cfg, const std::vector<Vec3>& vertices,
              const std::vector<int>& indices, RecastStages& st) {
    const float* verts = &vertices[0].x;
    int nv = static_cast<int>(vertices.size());
    int nt = static_cast<int>(indices.size() / 3);
    if (!rcCreateHeightfield(&ctx, *st.heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch)) {
        return false;
    }
    // Every triangle starts as unwalkable and the next call marks those that face up within the
    // slope limit. The rest are still rasterised, so walls and steep faces act as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, indices.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, indices.data(), areas.data(), nt, *st.heightfield,
                              cfg.walkableClimb)) {
        return false;
    }
    // The order matters: this filter can make the top of a low obstacle walkable again, so the
    // ledge filter has to run after it or its result would be overridden.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *st.heightfield);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.heightfield);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *st.heightfield);
    // The chain stops at the first failure. Erosion pulls the walkable area back from walls and
    // edges by the agent radius, so later path searches can treat an agent as a point; regions are
    // grown from the distance field and so come last.
    return rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *st.heightfield,
                                     *st.compact) &&
           rcErodeWalkableArea(&ctx, cfg.walkableRadius, *st.compact) &&
           rcBuildDistanceField(&ctx, *st.compact) &&
           rcBuildRegions(&ctx, *st.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea);
}

bool Polygonise(rcContext& ctx, const rcConfig& cfg, RecastStages& st) {
    if (!rcBuildContours(&ctx, *st.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *st.contours) ||
        !rcBuildPolyMesh(&ctx, *st.contours, cfg.maxVertsPerPoly, *st.polygons) ||
        !rcBuildPolyMeshDetail(&ctx, *st.polygons, *st.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *st.detail)) {
        return false;
    }
    // Recast leaves the flags for the caller to fill in; without this loop the query filter would
    // reject the whole mesh.
    for (int i = 0; i < st.polygons->npolys; ++i) {
        st.polygons->flags[i] = st.polygons->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }
    return true;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                        const NavMeshSettings& settings, std::string& error) {
    if (vertices.empty() || indices.size() < 3) {
        error = "no walkable geometry";
        return nullptr;
    }
    // The negated comparisons also reject NaN, for which every ordered comparison is false.
    if (!(settings.cellSize > 0) || !(settings.cellHeight > 0) || !(settings.agentRadius >= 0) ||
        !(settings.agentHeight > 0) || !(settings.maxSlope >= 0 && settings.maxSlope < 90)) {
        error = "cell sizes and agent height must be above 0, the slope below 90 degrees";
        return nullptr;
    }
    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    rcConfig cfg = MakeConfig(settings, vertices);
    RecastStages st;
    if (!Voxelise(ctx, cfg, vertices, indices, st) || !Polygonise(ctx, cfg, st)) {
        error = "the navigation mesh could not be built (level too large for the cell size?)";
        return nullptr;
    }
    // The Recast stages can succeed with nothing left, for example when erosion removes every
    // narrow surface.
    if (st.polygons->npolys == 0) {
        error = "no walkable surface wide enough for the agents";
        return nullptr;
    }
    dtNavMeshCreateParams params{};
    params.verts = st.polygons->verts;
    params.vertCount = st.polygons->nverts;
    params.polys = st.polygons->polys;
    params.polyAreas = st.polygons->areas;
    params.polyFlags = st.polygons->flags;
    params.polyCount = st.polygons->npolys;
    params.nvp = st.polygons->nvp;
    params.detailMeshes = st.detail->meshes;
    params.detailVerts = st.detail->verts;
    params.detailVertsCount = st.detail->nverts;
    params.detailTris = st.detail->tris;
    params.detailTriCount = st.detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, st.polygons->bmin);
    rcVcopy(params.bmax, st.polygons->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "too many polygons for one navigation tile";
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    mesh->settings_ = settings;
    mesh->polygonCount_ = st.polygons->npolys;
    mesh->mesh_ = dtAllocNavMesh();
    // On success the tile flag makes the Detour mesh own the data block and free it; on failure it
    // still belongs to this function.
    if (dtStatusFailed(mesh->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "Detour refused the navigation mesh";
        return nullptr;
    }
    mesh->query_ = dtAllocNavMeshQuery();
    // 2048 is the limit of search nodes for one query.
    if (dtStatusFailed(mesh->query_->init(mesh->mesh_, 2048))) {
        error = "Detour could not make a query for the navigation mesh";
        return nullptr;
    }
    return mesh;
}

NavMesh::~NavMesh() {
    // The query points into the mesh, so it goes first. Either pointer may be null after a failed
    // Build, which Detour's free functions accept.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavMesh::FindNearest(Vec3 point, Vec3 halfExtents, Vec3& onMesh, dtPolyRef* polygon) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even if the box holds no polygon and then leaves ref at 0, so both
    // have to be checked before nearest is read.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter_, &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    onMesh = {nearest[0], nearest[1], nearest[2]};
    if (polygon) {
        *polygon = ref;
    }
    return true;
}

}  // namespace kestrova
