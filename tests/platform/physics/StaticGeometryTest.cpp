#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/MeshData.h"
#include "platform/physics/MeshCollider.h"

namespace kestrova::testing {
namespace {

// Static level pieces along +z from the origin: a crate at 5 on layer 8, a wall at 10, and a
// mesh floor under it all; merged by the first step.
class StaticGeometryTest : public PhysicsTest {
protected:
    void SetUp() override {
        StaticBox("crate", {0, 0, 5}, {2, 2, 1}).SetLayer(8);
        StaticBox("wall", {0, 0, 10}, {2, 2, 1});
        auto mesh = std::make_unique<MeshData>("ground");
        // Two triangles sharing the edge between vertices 1 and 2, both wound so that their
        // normals point up. They span 40 by 60 units, and the object's offset puts them at y = -1,
        // level with the undersides of the two boxes.
        mesh->positions = {{-20, 0, -20}, {-20, 0, 40}, {20, 0, -20}, {20, 0, 40}};
        mesh->indices = {0, 1, 2, 2, 1, 3};
        // The mesh is moved into the asset store here, so later code must use the returned
        // reference and not the emptied pointer.
        auto& ground = static_cast<MeshData&>(engine.Assets().Add(MeshData::kAssetKind, std::move(mesh)));
        GameObject& floor = Level().CreateObject("floor");
        floor.GetTransform().SetPosition({0, -1, 0});
        auto& collider = floor.AddComponent<MeshCollider>();
        collider.SetMesh(&ground);
        collider.SetStatic(true);
        Step();
    }
    GameObject& StaticBox(const std::string& name, Vec3 position, Vec3 size) {
        GameObject& object = Box(name, position, size);
        object.GetComponent<Collider>()->SetStatic(true);
        return object;
    }
    // Name of what a ray along +z from the origin hits first, "" for nothing.
    std::string AlongZ(uint32_t mask = LayerTable::kDefaultRaycastMask) {
        // The ray runs level, one unit above the floor, so only the crate, the wall or something
        // placed in front of them can answer.
        RaycastHit hit;
        return world.Raycast({0, 0, 0}, Vec3::Forward(), hit, PhysicsWorld::kUnlimited, mask)
                   ? hit.object->Name()
                   : "";
    }
};

TEST_F(StaticGeometryTest, RaysOnMergedGeometryNameTheOriginalColliderAndHonourItsLayer) {
    // A box has six faces of two triangles each, and the floor adds two: 26 in all.
    ASSERT_EQ(world.StaticTriangleCount(), 12u + 12u + 2u);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, Vec3::Forward(), hit));
    EXPECT_EQ(hit.object->Name(), "crate");
    EXPECT_EQ(hit.collider, hit.object->GetComponent<Collider>());
    // The crate is centred at 5 and 1 deep, so its near face is at 4.5, with a normal pointing
    // back at the origin.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    // With bit 8 cleared the ray must pass through the crate and reach the wall, so the layer is
    // still honoured per piece after merging.
    EXPECT_EQ(AlongZ(LayerTable::kDefaultRaycastMask & ~(uint32_t{1} << 8)), "wall");

    ASSERT_TRUE(world.Raycast({3, 5, 3}, Vec3::Down(), hit));
    EXPECT_EQ(hit.object->Name(), "floor");
    EXPECT_NEAR(hit.point.y, -1, 1e-3f);

    // One entry per collider, nearest first, though each box is hit on two of its triangles.
    std::vector<RaycastHit> all = world.RaycastAll({0, 0, 0}, Vec3::Forward());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object->Name(), "crate");
    EXPECT_EQ(all[1].object->Name(), "wall");
    EXPECT_NEAR(all[1].distance, 9.5f, 1e-3f);
}

TEST_F(StaticGeometryTest, ChangesShowAtOnceAndAreMergedAgainByTheNextStep) {
    // SetUp has already caused a build, so the test compares against this count and not against
    // zero.
    size_t builds = world.StaticGeometryBuilds();
    GameObject& crate = *Level().Find("crate");
    Collider& crateCollider = *crate.GetComponent<Collider>();

    // No step runs between these switches and the rays, so the answers have to be right while the
    // merged mesh is still the old one.
    crateCollider.SetEnabled(false);
    EXPECT_EQ(AlongZ(), "wall");
    crateCollider.SetEnabled(true);
    EXPECT_EQ(AlongZ(), "crate");
    Step();
    EXPECT_EQ(world.StaticGeometryBuilds(), builds + 1);  // one rebuild covers both changes
    EXPECT_EQ(world.StaticTriangleCount(), 26u);

    // Moved anyway: it leaves the merged mesh and is found at its new place only.
    crate.GetTransform().SetPosition({0, 0, 15});
    // The crate's 12 triangles leave the mesh: 26 - 12 = 14. The wall now hides it from the
    // origin, so the second ray starts at z = 12, behind the wall's far face at 10.5.
    Step();
    EXPECT_EQ(AlongZ(), "wall");
    EXPECT_EQ(world.StaticTriangleCount(), 14u);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 12}, Vec3::Forward(), hit));
    EXPECT_EQ(hit.object, &crate);

    engine.Destroy(*Level().Find("wall"));
    Step();  // removed at the end of this frame, merged again in the next step
    EXPECT_EQ(AlongZ(), "crate");
    Step();
    // Only the floor is left: 14 less the wall's 12. The moved crate is not merged back in.
    EXPECT_EQ(world.StaticTriangleCount(), 2u);

    // Bullets coming and going never rebuild it.
    builds = world.StaticGeometryBuilds();
    for (int i = 0; i < 3; ++i) {
        GameObject& bullet = Sphere("bullet", {0, 0.5f, 1}, 0.05f, true);
        Step();
        engine.Destroy(bullet);
        Step();
    }
    EXPECT_EQ(world.StaticGeometryBuilds(), builds);
}

TEST_F(StaticGeometryTest, MergedCollidersStillMeetOverlapsTriggersAndBodies) {
    // The sphere sits midway between the boxes. The nearest edge of each is 2.0 away in z and 0.2
    // in y, about 2.01 in all and within the radius of 2.1, while the floor is 2.2 below and stays
    // out. Changing the height or radius slightly would alter the count.
    std::vector<Collider*> found = world.OverlapSphere({0, 1.2f, 7.5f}, 2.1f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(std::find(found.begin(), found.end(), Level().Find("wall")->GetComponent<Collider>()),
              found.end());
    std::vector<Collider*> outside;
    world.OverlapSphere({0, 1.2f, 7.5f}, 2.1f, outside, ~uint32_t{0}, TriggerQuery::kHit,
                        OverlapScope::kOutsideStaticGeometry);
    EXPECT_TRUE(outside.empty()) << "both are merged";
    // Even a shift of 0.01 takes the crate out of the merged mesh, and it stays within reach of
    // the sphere. From here on the wall is merged and the crate is not, so the triggers below meet
    // one of each.
    Level().Find("crate")->GetTransform().Translate({0, 0.01f, 0}, false);
    Step();
    world.OverlapSphere({0, 1.2f, 7.5f}, 2.1f, outside, ~uint32_t{0}, TriggerQuery::kHit,
                        OverlapScope::kOutsideStaticGeometry);
    EXPECT_EQ(outside, std::vector<Collider*>{Level().Find("crate")->GetComponent<Collider>()})
        << "a moved one has left the merged geometry";

    // A small fast trigger jumping over the wall in one step, as a bullet does.
    GameObject& bullet = Sphere("bullet", {0, 0, 9.2f}, 0.05f, true);
    bullet.GetComponent<Collider>()->SetContinuous(true);
    auto& bulletLog = bullet.AddComponent<TriggerLog>();
    GameObject& probe = Sphere("probe", {0, 0, 3}, 0.2f, true);
    auto& probeLog = probe.AddComponent<TriggerLog>();
    Step();
    // The bullet goes from 9.2 to 10.8 and touches the wall, which fills 9.5 to 10.5, at neither
    // end; only a sweep between the two places can find it. The probe simply ends inside the
    // crate's near face, at 4.5.
    bullet.GetTransform().Translate({0, 0, 1.6f}, true);
    probe.GetTransform().Translate({0, 0, 1.5f}, true);
    Step();
    EXPECT_EQ(bulletLog.events, (std::vector<std::string>{"enter wall"}));
    EXPECT_EQ(probeLog.events, (std::vector<std::string>{"enter crate"}));

    GameObject& ball = Sphere("ball", {5, 3, 5}, 0.25f);
    auto& body = ball.AddComponent<RigidBody>();
    Step(150);
    // Floor at -1 plus the radius of 0.25.
    EXPECT_NEAR(ball.GetTransform().Position().y, -0.75f, 0.03f);
    EXPECT_NEAR(body.Velocity().Length(), 0, 0.05f);
}

// Overlaps skip the merged colliders' tree when none of them is on a layer the query sees, so
// the layers it holds must follow every collider that joins, leaves or changes its layer.
TEST_F(StaticGeometryTest, OverlapsFindMergedCollidersByTheirLayerAsLayersChange) {
    constexpr uint32_t kLayer8 = uint32_t{1} << 8;
    constexpr uint32_t kLayer9 = uint32_t{1} << 9;
    GameObject& crate = *Level().Find("crate");
    Collider* crateCollider = crate.GetComponent<Collider>();
    auto near = [&](uint32_t mask) { return world.OverlapSphere({0, 0, 5}, 1, mask); };
    EXPECT_EQ(near(kLayer8), std::vector<Collider*>{crateCollider});
    EXPECT_TRUE(near(kLayer9).empty());

    crate.SetLayer(9);
    Step();
    EXPECT_TRUE(near(kLayer8).empty());
    EXPECT_EQ(near(kLayer9), std::vector<Collider*>{crateCollider});

    GameObject& second = StaticBox("second", {0, 0, 5.5f}, {1, 1, 1});
    second.SetLayer(9);
    Step();
    EXPECT_EQ(near(kLayer9).size(), 2u);
    engine.Destroy(crate);
    Step(2);
    EXPECT_EQ(near(kLayer9), std::vector<Collider*>{second.GetComponent<Collider>()})
        << "the layer stays seen while another merged collider holds it";
    second.SetLayer(8);
    Step();
    EXPECT_TRUE(near(kLayer9).empty());
    EXPECT_EQ(near(kLayer8), std::vector<Collider*>{second.GetComponent<Collider>()});
}

TEST_F(StaticGeometryTest, FanRaysSpreadEvenlyAndTheScopeChoosesWhatAnswers) {
    // Not static, and its near face at 1.5 comes before the crate's at 4.5, so the middle ray
    // shows which scope was searched.
    Box("ball", {0, 0, 2}, {1, 1, 1}).AddComponent<RigidBody>().SetKinematic(true);
    Step();
    RayFan fan;
    fan.count = 3;
    // The angle is the whole width of the fan: three rays over 90 degrees point 45 degrees to one
    // side, straight ahead and 45 degrees to the other.
    fan.angle = 90;
    fan.length = 30;
    std::vector<BatchRay> rays;
    PhysicsWorld::FanRays(fan, rays);
    ASSERT_EQ(rays.size(), 3u);
    EXPECT_NEAR(Vec3::Dot(rays[1].direction, Vec3::Forward()), 1, 1e-6f);
    EXPECT_NEAR(Vec3::Dot(rays[0].direction, Vec3::Forward()), std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(rays[0].direction.x, -rays[2].direction.x, 1e-6f);

    std::vector<RaycastHit> hits;
    // The result has one entry per ray, in ray order. A miss keeps its place with a null collider,
    // so an index always means the same ray.
    world.RaycastFan(fan, hits);
    ASSERT_EQ(hits.size(), 3u);
    ASSERT_NE(hits[1].object, nullptr);
    EXPECT_EQ(hits[1].object->Name(), "ball");  // a moving body, answered by Bullet
    EXPECT_NEAR(hits[1].distance, 1.5f, 1e-4f);
    EXPECT_EQ(hits[0].collider, nullptr);  // passes beside the pieces, level with them
    world.RaycastFan(fan, hits, LayerTable::kDefaultRaycastMask, TriggerQuery::kHit,
                     RayScope::kStaticGeometry);
    ASSERT_NE(hits[1].object, nullptr);
    EXPECT_EQ(hits[1].object->Name(), "crate");
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-4f);
    world.RaycastFan(fan, hits, ~(1u << 8), TriggerQuery::kHit, RayScope::kStaticGeometry);
    ASSERT_NE(hits[1].object, nullptr);
    EXPECT_EQ(hits[1].object->Name(), "wall");
    fan.count = 0;
    // The vector still holds three hits from the call before, so an empty fan has to clear it.
    world.RaycastFan(fan, hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace kestrova::testing
