#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"
#include "platform/nav/NavMeshSettings.h"

namespace kestrova {

// Marks the root of a level's static walkable geometry. When the scene loads, the solid
// colliders on this object and its children (boxes and mesh colliders exactly, round shapes by
// their bounds; triggers skipped; only objects on `layers`) become the navigation mesh.
// Floors are what faces up within `maxSlope`; everything else is an obstacle. One scene may have
// several roots; their geometry is joined into one mesh with the first root's settings.
// While enabled, its subtree is static level geometry for the PhysicsWorld (merged for rays).
class NavMeshSource final : public Component {
    KESTROVA_COMPONENT(NavMeshSource)

public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    const NavMeshSettings& Settings() const { return settings_; }
    void SetSettings(const NavMeshSettings& settings) { settings_ = settings; }
    uint32_t Layers() const { return layers_; }
    // Appends the world-space triangles of the marked colliders.
    void CollectTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

private:
    NavMeshSettings settings_;
    uint32_t layers_ = ~uint32_t{0};
};

}  // namespace kestrova
