// The batched ray query against today's single rays, ray by ray, on every content level.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryLog.h"

namespace kestrova::test {
namespace {

struct Query {
    BatchRay ray;
    uint32_t mask;
    TriggerQuery triggers;
};

std::vector<Collider*> CollidersOf(Engine& engine) {
    std::vector<Collider*> out;
    for (const auto& object : engine.Scenes().Active().Objects()) {
        for (Collider* collider : object->GetComponents<Collider>()) {
            if (collider->IsInWorld()) {
                out.push_back(collider);
            }
        }
    }
    return out;
}

// The corners of a box collider in world space, and its edges as corner index pairs.
std::vector<Vec3> Corners(const BoxCollider& box) {
    std::vector<Vec3> out;
    Vec3 half = box.Size() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vec3 local{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
        out.push_back(box.GetTransform().TransformPoint(box.Center() + local));
    }
    return out;
}

// Rays of every kind near each collider: random ones about it, from its centre (inside it),
// at and along the edges of boxes, zero-length and without direction; each under a few masks
// and both trigger settings.
std::vector<Query> MakeQueries(const std::vector<Collider*>& colliders, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_real_distribution<float> length(0.5f, 40);
    auto randomDirection = [&] { return Vec3{unit(random), unit(random) * 0.6f, unit(random)}; };
    std::vector<BatchRay> rays;
    for (Collider* collider : colliders) {
        Vec3 centre = collider->GetTransform().TransformPoint(collider->Center());
        for (int i = 0; i < 6; ++i) {
            Vec3 origin = centre + Vec3{unit(random), unit(random), unit(random)} * 4;
            rays.push_back({origin, randomDirection(), i == 0 ? PhysicsWorld::kUnlimited : length(random)});
        }
        rays.push_back({centre, randomDirection(), 30});
        rays.push_back({centre + Vec3{0, 6, 0}, Vec3::Down(), 0});
        rays.push_back({centre + Vec3{0, 6, 0}, Vec3::Zero(), 10});
        auto* box = dynamic_cast<BoxCollider*>(collider);
        if (!box) {
            continue;
        }
        std::vector<Vec3> c = Corners(*box);
        const int edges[][2] = {{0, 1}, {0, 2}, {0, 4}, {3, 7}, {5, 7}, {6, 7}};
        for (const auto& e : edges) {
            Vec3 a = c[static_cast<size_t>(e[0])];
            Vec3 b = c[static_cast<size_t>(e[1])];
            rays.push_back({a - (b - a), b - a, 5});  // along the edge
            Vec3 mid = (a + b) * 0.5f;
            rays.push_back({mid + (mid - centre) * 2, centre - mid, 20});  // onto the edge
        }
        rays.push_back({c[7] + (c[7] - centre), centre - c[7], 20});  // onto a corner
    }
    const uint32_t masks[] = {LayerTable::kDefaultRaycastMask, ~uint32_t{0}, 1u, ~1u, 0u};
    std::vector<Query> out;
    for (size_t i = 0; i < rays.size(); ++i) {
        out.push_back({rays[i], masks[i % 5], i % 2 ? TriggerQuery::kIgnore : TriggerQuery::kHit});
        out.push_back({rays[i], masks[(i + 2) % 5], i % 2 ? TriggerQuery::kHit : TriggerQuery::kIgnore});
    }
    return out;
}

std::string Describe(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

std::string Describe(const Query& q) {
    return "ray from " + Describe(q.ray.origin) + " along " + Describe(q.ray.direction) + " for " +
           std::to_string(q.ray.maxDistance) + ", mask " + std::to_string(q.mask) +
           (q.triggers == TriggerQuery::kHit ? ", triggers" : ", no triggers");
}

std::string Describe(bool hit, const RaycastHit& h) {
    if (!hit) {
        return "nothing";
    }
    return h.object->Name() + " at " + std::to_string(h.distance) + " normal " + Describe(h.normal);
}

bool Near(Vec3 a, Vec3 b, float tolerance) {
    return Vec3::Distance(a, b) <= tolerance;
}

// Runs every query both ways and reports each ray whose answers differ.
int Compare(PhysicsWorld& world, const std::vector<Query>& queries, const std::string& where) {
    int hits = 0;
    std::vector<RaycastHit> batched;
    for (const Query& q : queries) {
        RaycastHit single;
        bool hit =
            world.Raycast(q.ray.origin, q.ray.direction, single, q.ray.maxDistance, q.mask, q.triggers);
        world.RaycastBatch({&q.ray, 1}, batched, q.mask, q.triggers);
        const RaycastHit& b = batched[0];
        std::string ray = where + ": " + Describe(q) + " single " + Describe(hit, single) + ", batched " +
                          Describe(b.collider != nullptr, b);
        EXPECT_EQ(b.collider != nullptr, hit) << ray;
        if (hit != (b.collider != nullptr)) {
            continue;
        }
        if (!hit) {
            continue;
        }
        ++hits;
        // Where two colliders' faces coincide, the ray meets both at once and either may be named.
        bool tie = std::abs(b.distance - single.distance) <= 1e-4f * std::max(1.0f, single.distance);
        if (!tie || b.collider == single.collider) {
            EXPECT_EQ(b.collider, single.collider) << ray;
            EXPECT_EQ(b.object, single.object) << ray;
        }
        EXPECT_NEAR(b.distance, single.distance, 1e-3f * std::max(1.0f, single.distance)) << ray;
        EXPECT_TRUE(Near(b.point, single.point, 1e-3f * std::max(1.0f, single.distance))) << ray;
        // On an edge or a corner either face's normal is right.
        if (Vec3::Dot(b.normal, single.normal) < 0.999f) {
            EXPECT_GT(Vec3::Dot(b.normal, -q.ray.direction.Normalized()), -1e-4f) << ray << " (normal)";
        }
    }
    return hits;
}

// View cones through each collider, in one call each: every ray as its single query answers.
void CompareFans(PhysicsWorld& world, const std::vector<Collider*>& colliders, const std::string& where) {
    std::vector<BatchRay> rays;
    std::vector<RaycastHit> answers;
    for (Collider* collider : colliders) {
        RayFan fan;
        fan.origin = collider->GetTransform().Position() + Vec3{1, 1.5f, -6};
        fan.forward = Vec3{-0.1f, -0.1f, 1};
        world.RaycastFan(fan, answers);
        PhysicsWorld::FanRays(fan, rays);
        ASSERT_EQ(answers.size(), 62u);
        ASSERT_EQ(rays.size(), 62u);
        for (size_t i = 0; i < rays.size(); ++i) {
            RaycastHit single;
            bool hit = world.Raycast(rays[i].origin, rays[i].direction, single, rays[i].maxDistance);
            ASSERT_EQ(answers[i].collider != nullptr, hit) << where << " fan ray " << i;
            if (hit) {
                EXPECT_NEAR(answers[i].distance, single.distance, 1e-4f) << where << " fan ray " << i;
            }
        }
    }
}

TEST(RayBatchLevels, BatchedRaysAnswerAsSingleRaysOnEveryLevel) {
    std::filesystem::path scenes = std::filesystem::path("content") / "scenes";
    std::vector<std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(scenes)) {
        if (file.path().extension() == ".json") {
            files.push_back("scenes/" + file.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    bool anyMerged = false;
    int hits = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        GameHost game(file);
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(2);
        PhysicsWorld& world = *game.GetEngine().GetModule<PhysicsWorld>();
        anyMerged = anyMerged || world.StaticTriangleCount() > 0;
        std::vector<Collider*> colliders = CollidersOf(game.GetEngine());
        hits += Compare(world, MakeQueries(colliders, 7), file);

        // Level geometry that moves: answered on its own at once, merged again by the next step.
        std::vector<BoxCollider*> moved;
        for (Collider* collider : colliders) {
            if (auto* box = dynamic_cast<BoxCollider*>(collider); box && moved.size() < 4) {
                box->GetTransform().Translate({0.7f, 0.3f, -0.4f}, false);
                moved.push_back(box);
            }
        }
        size_t builds = world.StaticGeometryBuilds();
        hits += Compare(world, MakeQueries(colliders, 8), file + " after a move");
        game.Step(1);
        // One merge after the move, at most; a level whose merge holds no triangles may skip it.
        EXPECT_LE(world.StaticGeometryBuilds(), builds + 1);
        if (world.StaticTriangleCount() > 0) {
            EXPECT_EQ(world.StaticGeometryBuilds(), builds + 1);
        }
        hits += Compare(world, MakeQueries(colliders, 9), file + " after the rebuild");
        CompareFans(world, colliders, file);
    }
    EXPECT_GT(hits, 1000);  // so the comparison is not vacuous
    EXPECT_TRUE(anyMerged) << "no level has merged static geometry, so Embree was never asked";
}

// The benchmark switches: batches answered by single Bullet rays agree with Embree's answers, a
// query log asks the same queries again with the same hits, and the timers count outermost calls.
TEST(RayBatchLevels, BatchesOnBulletAndTheQueryLogAnswerTheSame) {
    GameHost game("scenes/range.json");
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(2);
    PhysicsWorld& world = *game.GetEngine().GetModule<PhysicsWorld>();
    ASSERT_GT(world.StaticTriangleCount(), 0u);
    std::vector<Query> queries = MakeQueries(CollidersOf(game.GetEngine()), 11);
    std::vector<BatchRay> rays;
    for (const Query& q : queries) {
        if (q.mask == LayerTable::kDefaultRaycastMask && q.triggers == TriggerQuery::kHit) {
            rays.push_back(q.ray);
        }
    }
    ASSERT_GT(rays.size(), 100u);

    QueryLog log;
    world.SetQueryLog(&log);
    world.RayTimer().SetEnabled(true);
    std::vector<RaycastHit> onEmbree;
    world.RaycastBatch(rays, onEmbree);
    world.SetQueryLog(nullptr);
    EXPECT_EQ(world.RayTimer().Calls(), 1u) << "a batch is one measured call";
    world.SetBatchesOnEmbree(false);
    std::vector<RaycastHit> onBullet;
    world.RaycastBatch(rays, onBullet);
    world.SetBatchesOnEmbree(true);
    size_t hits = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        ASSERT_EQ(onEmbree[i].collider, onBullet[i].collider) << "ray " << i;
        if (onEmbree[i].collider) {
            EXPECT_NEAR(onEmbree[i].distance, onBullet[i].distance, 1e-4f) << "ray " << i;
            ++hits;
        }
    }
    EXPECT_GT(hits, 10u);
    EXPECT_EQ(log.RayCount(), rays.size());
    EXPECT_EQ(log.Replay(world), hits);

    // The room kept from that stretch takes half as many again, and growing past it loses none.
    log.ClearKeepingRoom(1.5);
    world.SetQueryLog(&log);
    std::span<const BatchRay> all(rays);
    for (int pass = 0; pass < 2; ++pass) {
        world.RaycastBatch(all.first(rays.size() / 2), onEmbree);
        world.RaycastBatch(all.subspan(rays.size() / 2), onEmbree);
    }
    world.SetQueryLog(nullptr);
    EXPECT_EQ(log.RayCount(), 2 * rays.size());
    EXPECT_EQ(log.Replay(world), 2 * hits);
}

}  // namespace
}  // namespace kestrova::test
