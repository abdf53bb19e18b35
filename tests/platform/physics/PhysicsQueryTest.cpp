/*
 * Queries a small physics world with rays, line tests and sphere overlaps, and checks which
 * colliders answer and at what distance. A fixed row of boxes along +z is in place before each
 * test body runs, so objects added later are put clear of it. Layer and capsule changes are
 * queried with no step in between, while an object moved or turned after it gained its collider is
 * queried after Step(). One test watches the per-layer change count that lets a caller keep an
 * earlier answer, and the last checks that unusable shapes stay out of the world and are logged.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/MeshData.h"
#include "platform/physics/MeshCollider.h"

namespace kestrova::testing {
namespace {

class PhysicsQueryTest : public PhysicsTest {
protected:
    // Along +z from the origin: a trigger volume at 5, a box on layer 8 at 10, a box on the
    // ignore-ray-cast layer at 15, a plain wall at 20.
    void SetUp() override {
        // Each box in the row is 1 deep, so its near face lies half a unit before its centre: 4.5,
        // 9.5, 14.5 and 19.5. The distances expected below are these faces, so moving or resizing
        // a box here changes them.
        Box("volume", {0, 0, 5}, {2, 2, 1}, true);
        Box("layer8", {0, 0, 10}, {2, 2, 1}).SetLayer(8);
        Box("ignored", {0, 0, 15}, {2, 2, 1}).SetLayer(LayerTable::kIgnoreRaycast);
        Box("wall", {0, 0, 20}, {2, 2, 1});
    }
};

TEST_F(PhysicsQueryTest, RayFindsFirstColliderAllowedByMaskAndTriggerChoice) {
    struct Case {
        const char* what;
        uint32_t mask;
        TriggerQuery triggers;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    };
    // The default mask already leaves out the ignore-ray-cast layer, so clearing bit 8 as well
    // lets a ray that skips triggers pass three boxes and reach the wall.
    const uint32_t allButLayer8 = LayerTable::kDefaultRaycastMask & ~(uint32_t{1} << 8);
    const Case cases[] = {
        {"trigger volumes are hit by default", LayerTable::kDefaultRaycastMask, TriggerQuery::kHit,
         PhysicsWorld::kUnlimited, "volume", 4.5f},
        {"triggers skipped on request", LayerTable::kDefaultRaycastMask, TriggerQuery::kIgnore,
         PhysicsWorld::kUnlimited, "layer8", 9.5f},
        {"masked layer and ignore-ray-cast layer skipped", allButLayer8, TriggerQuery::kIgnore,
         PhysicsWorld::kUnlimited, "wall", 19.5f},
        {"ignore-ray-cast layer is hit when asked for", ~uint32_t{0} & ~(uint32_t{1} << 8),
         TriggerQuery::kIgnore, PhysicsWorld::kUnlimited, "ignored", 14.5f},
        {"length stops short of everything", LayerTable::kDefaultRaycastMask, TriggerQuery::kHit, 4.4f,
         nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        // The direction has length 3 on purpose: distances must still come back in world units,
        // 4.5 and not 1.5 for the volume, and the 4.4 limit must end just before that face.
        bool found = world.Raycast({0, 0, 0}, {0, 0, 3}, hit, c.maxDistance, c.mask, c.triggers);
        // Stops the test on a mismatch, because the lines after the miss check dereference
        // hit.object.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) {
            continue;
        }
        EXPECT_EQ(hit.object->Name(), c.expected);
        EXPECT_EQ(hit.collider, hit.object->GetComponent<Collider>());
        // The ray starts at the origin and runs along z, so the distance and the z of the hit
        // point are the same number.
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    }
}

TEST_F(PhysicsQueryTest, RayAllListsEveryColliderNearestFirstAndLineTestSeesOnlyTheSegment) {
    std::vector<RaycastHit> hits = world.RaycastAll({0, 0, 0}, {0, 0, 1});
    // Four boxes stand in the row but three are listed: the defaults take in the trigger volume
    // and leave out the box on the ignore-ray-cast layer.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->Name(), "volume");
    EXPECT_EQ(hits[1].object->Name(), "layer8");
    EXPECT_EQ(hits[2].object->Name(), "wall");
    EXPECT_NEAR(hits[2].distance, 19.5f, 1e-3f);

    RaycastHit hit;
    EXPECT_TRUE(
        world.Linecast({0, 0, 0}, {0, 0, 30}, &hit, LayerTable::kDefaultRaycastMask, TriggerQuery::kIgnore));
    EXPECT_EQ(hit.object->Name(), "layer8");
    // The segment from 11 to 19 starts past the back of the layer 8 box at 10.5 and ends before
    // the wall's face at 19.5. The one box it crosses, at 15, is outside the default mask.
    EXPECT_FALSE(world.Linecast({0, 0, 11}, {0, 0, 19}));
    // A zero direction gives no ray to follow and must count as a miss, even with boxes ahead.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, Vec3::Zero(), hit));
}

TEST_F(PhysicsQueryTest, RayFromScreenPointHitsTheObjectDrawnThere) {
    GameObject& target = Sphere("target", {6, 1, 25}, 0.5f);
    CameraView camera;
    camera.position = {0, 3, -4};
    camera.rotation = Quat::Euler(8, 15, 0);
    camera.fieldOfView = 55;
    Vec3 screen = camera.WorldToScreenPoint(target.GetTransform().Position());
    // A positive z means the target is in front of the camera; without that the screen point would
    // say nothing about what is drawn there.
    ASSERT_GT(screen.z, 0);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(camera, {screen.x, screen.y}, hit));
    EXPECT_EQ(hit.object, &target);
    // A point drawn beside the sphere's outline sees past it.
    Vec3 beside =
        camera.WorldToScreenPoint(target.GetTransform().Position() + camera.rotation * Vec3::Right());
    // One unit to the camera's right clears a sphere of radius 0.5. The ray may hit something
    // else, so what is ruled out is a hit on the target, not a hit as such.
    EXPECT_FALSE(world.Raycast(camera, {beside.x, beside.y}, hit) && hit.object == &target);
}

TEST_F(PhysicsQueryTest, SphereOverlapFindsItsOwnColliderAndHonoursTheMask) {
    GameObject& soldier = Level().CreateObject("soldier");
    soldier.GetTransform().SetPosition({30, 0, 0});
    soldier.SetLayer(9);
    auto& capsule = soldier.AddComponent<CapsuleCollider>();
    capsule.SetCenter({0, 1, 0});
    Box("crate", {31.5f, 0.5f, 0}, {1, 1, 1});
    Sphere("far", {40, 0, 0}, 1);

    const uint32_t layer9 = uint32_t{1} << 9;
    // The capsule spans y 0 to 2 around x 30, so this small probe lies wholly inside it: an
    // overlap must count containment, not just a crossed surface.
    std::vector<Collider*> found = world.OverlapSphere({30, 1.5f, 0}, 0.3f, layer9);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &capsule);

    found = world.OverlapSphere({30, 1.5f, 0}, 1.5f);
    // The crate's nearest point is (31, 1, 0), about 1.12 from the probe's centre and so within
    // 1.5. The far sphere begins at x 39 and stays out.
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(world.OverlapSphere({30, 1.5f, 0}, 1.5f, layer9).size() == 1);
    EXPECT_TRUE(world.OverlapSphere({30, 1.5f, 0}, -1).empty());

    // A new layer holds at once, for overlaps and rays alike.
    soldier.SetLayer(10);
    EXPECT_TRUE(world.OverlapSphere({30, 1.5f, 0}, 0.3f, layer9).empty());
    EXPECT_EQ(world.OverlapSphere({30, 1.5f, 0}, 0.3f, uint32_t{1} << 10).size(), 1u);
    RaycastHit hit;
    // The capsule's front is 4.5 from the ray's start, well within the length of 10, so the old
    // layer's mask is the sole reason for this miss.
    EXPECT_FALSE(world.Raycast({30, 1.5f, -5}, Vec3::Forward(), hit, 10, layer9));
    EXPECT_TRUE(world.Raycast({30, 1.5f, -5}, Vec3::Forward(), hit, 10, uint32_t{1} << 10));
}

// Spheres, capsules and boxes are tested exactly without Bullet's contact test; a mesh still goes
// through it. Each case is a probe just inside and just outside a shape's surface.
TEST_F(PhysicsQueryTest, SphereOverlapIsExactAtTheSurfaceOfEveryShape) {
    GameObject& standing = Level().CreateObject("standing");
    standing.GetTransform().SetPosition({0, 0, -30});
    standing.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});  // radius 0.5, height 2
    GameObject& lying = Level().CreateObject("lying");
    lying.GetTransform().SetPosition({0, 0, -40});
    // A quarter turn about z lays the capsule along x, with its ends at x = -1 and x = 1.
    lying.GetTransform().SetEulerAngles({0, 0, 90});
    lying.AddComponent<CapsuleCollider>();
    GameObject& box = Box("turned", {10, 0, -30}, {2, 2, 2});
    box.GetTransform().SetEulerAngles({0, 45, 0});
    Sphere("ball", {-10, 0, -30}, 1);
    Step();
    struct Case {
        const char* what;
        Vec3 centre;
        float radius;
        const char* expected;  // null for none
    };
    // The box has half-size 1, so after a 45 degree turn about y its vertical edge points along x
    // at sqrt(2), about 1.414, from the centre.
    const float corner = std::sqrt(2.0f);  // the turned box's corner along x
    // Every probe centre is 0.3 from the surface it tests, so radius 0.31 must touch and 0.29 must
    // not. For the capsule's side that is 0.8 - 0.5, for its cap 2.3 - 2, and for the ball -8.7
    // against its edge at -9.
    for (const Case& c : std::vector<Case>{
             {"capsule side", {0.8f, 1, -30}, 0.31f, "standing"},
             {"beside the capsule side", {0.8f, 1, -30}, 0.29f, nullptr},
             {"above the capsule's cap", {0, 2.3f, -30}, 0.31f, "standing"},
             {"beyond the capsule's cap", {0, 2.3f, -30}, 0.29f, nullptr},
             {"end of a lying capsule", {-1.3f, 0, -40}, 0.31f, "lying"},
             {"beyond a lying capsule", {-1.3f, 0, -40}, 0.29f, nullptr},
             {"turned box corner", {10 + corner + 0.3f, 0, -30}, 0.31f, "turned"},
             {"beyond the turned corner", {10 + corner + 0.3f, 0, -30}, 0.29f, nullptr},
             {"ball", {-8.7f, 0, -30}, 0.31f, "ball"},
             {"beside the ball", {-8.7f, 0, -30}, 0.29f, nullptr},
         }) {
        std::vector<Collider*> found = world.OverlapSphere(c.centre, c.radius);
        if (!c.expected) {
            EXPECT_TRUE(found.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.what;
        EXPECT_EQ(found[0]->Owner().Name(), c.expected) << c.what;
    }
}

TEST_F(PhysicsQueryTest, CapsuleHeightAndCentreChangesApplyAtOnce) {
    GameObject& player = Level().CreateObject("player");
    player.GetTransform().SetPosition({-20, 0, 0});
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.SetHeight(4);
    capsule.SetCenter({0, 1.9f, 0});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({-20, 10, 0}, Vec3::Down(), hit));
    // The top is the centre plus half the full height, caps included: 1.9 + 4 / 2 = 3.9. The
    // second shape gives 1.7 + 3 / 2 = 3.2, with no Step() between the change and the ray.
    EXPECT_NEAR(hit.point.y, 3.9f, 1e-2f);

    capsule.SetHeight(3);
    capsule.SetCenter({0, 1.7f, 0});
    ASSERT_TRUE(world.Raycast({-20, 10, 0}, Vec3::Down(), hit));
    EXPECT_NEAR(hit.point.y, 3.2f, 1e-2f);
}

TEST_F(PhysicsQueryTest, MovedObjectIsFoundAtItsNewPlaceAfterTheNextStep) {
    GameObject& wall = *Level().Find("wall");
    wall.GetTransform().SetPosition({0, 0, 40});
    Step();
    RaycastHit hit;
    // Starting at z 30, beyond the wall's old place at 20, the ray can meet it only at the new
    // one, whose near face is at 39.5.
    ASSERT_TRUE(world.Raycast({0, 0, 30}, Vec3::Forward(), hit));
    EXPECT_EQ(hit.object, &wall);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

// A caller that keeps an answer while LayerChanges stays put must hear of every change it could
// see, on its layers only.
TEST_F(PhysicsQueryTest, LayerChangesGrowWithEveryChangeOnTheMasksLayersAndOnlyThere) {
    constexpr int kLayer = 5;
    constexpr uint32_t kMask = uint32_t{1} << kLayer;
    GameObject& ball = Sphere("ball", {50, 0, 0}, 1);
    ball.SetLayer(kLayer);
    GameObject& other = Sphere("other", {60, 0, 0}, 1);
    // Lets the creation and layer change of both balls settle, so that they are not counted
    // against the first row, where nothing changes.
    Step();
    struct Change {
        const char* what;
        std::function<void()> make;
        bool seen;
    };
    // The rows run in order on the same two objects and build on each other: switching on needs
    // the switching off before it, and leaving the layer needs the arrival. Destroying the ball
    // must stay last, since earlier rows use the reference to it.
    const std::vector<Change> changes = {
        {"nothing", [] {}, false},
        {"another layer moves",
         [&] {
             other.GetTransform().SetPosition({61, 0, 0});
         },
         false},
        {"it moves",
         [&] {
             ball.GetTransform().SetPosition({51, 0, 0});
         },
         true},
        {"it turns",
         [&] {
             ball.GetTransform().SetEulerAngles({0, 30, 0});
         },
         true},
        {"it grows", [&] { ball.GetComponent<SphereCollider>()->SetRadius(2); }, true},
        {"it becomes a trigger", [&] { ball.GetComponent<SphereCollider>()->SetTrigger(true); }, true},
        {"it is switched off", [&] { ball.GetComponent<SphereCollider>()->SetEnabled(false); }, true},
        {"it is switched on", [&] { ball.GetComponent<SphereCollider>()->SetEnabled(true); }, true},
        {"another object comes onto the layer", [&] { other.SetLayer(kLayer); }, true},
        {"it leaves the layer", [&] { other.SetLayer(0); }, true},
        {"it is destroyed", [&] { engine.Destroy(ball); }, true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        uint64_t before = world.LayerChanges(kMask);
        change.make();
        Step();
        // Only whether the count differs is compared, not by how much, so one change may raise it
        // several times. The "nothing" row shows that a step alone leaves it as it was.
        EXPECT_EQ(world.LayerChanges(kMask) != before, change.seen);
    }
}

TEST_F(PhysicsQueryTest, MeshColliderIsHitOnItsTrianglesAndBadValuesAreReported) {
    auto mesh = std::make_unique<MeshData>("ramp");
    mesh->positions = {{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {4, 0, 4}};
    // Two triangles make a flat 4 by 4 square, both wound so that Cross(second - first, third -
    // first) points up, in line with the upward normal expected below.
    mesh->indices = {0, 1, 2, 2, 1, 3};
    // The mesh pointer is moved from here and must not be used again; the returned reference is
    // what the collider is given.
    auto& ramp = static_cast<MeshData&>(engine.Assets().Add(MeshData::kAssetKind, std::move(mesh)));
    GameObject& floor = Level().CreateObject("floor");
    floor.GetTransform().SetPosition({50, 2, 0});
    floor.AddComponent<MeshCollider>().SetMesh(&ramp);
    RaycastHit hit;
    // In the mesh's own space this ray comes down at (2, 0, 2), exactly on the diagonal the two
    // triangles share, so it also shows that the seam has no gap.
    ASSERT_TRUE(world.Raycast({52, 10, 2}, Vec3::Down(), hit));
    EXPECT_EQ(hit.object, &floor);
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);

    auto empty = std::make_unique<MeshData>("empty");
    auto& emptyMesh = static_cast<MeshData&>(engine.Assets().Add(MeshData::kAssetKind, std::move(empty)));
    GameObject& broken = Level().CreateObject("brokenFloor");
    auto& brokenCollider = broken.AddComponent<MeshCollider>();
    brokenCollider.SetMesh(&emptyMesh);
    GameObject& badBall = Sphere("badBall", {60, 0, 0}, -1);
    // An unusable shape does not stop the component from being added: the collider exists on its
    // object but is kept out of the world, and the log names the object and the reason.
    EXPECT_FALSE(brokenCollider.IsInWorld());
    EXPECT_FALSE(badBall.GetComponent<Collider>()->IsInWorld());
    EXPECT_TRUE(LogHas("\"brokenFloor\" MeshCollider: mesh \"empty\" has no triangles"));
    EXPECT_TRUE(LogHas("\"badBall\" SphereCollider: radius must not be negative"));
    Step();
    // The floor ends at x 54, so the ball with the negative radius is the one thing placed under
    // this ray, and it must still be absent after a step.
    EXPECT_FALSE(world.Raycast({60, 10, 0}, Vec3::Down(), hit));
}

}  // namespace
}  // namespace kestrova::testing
