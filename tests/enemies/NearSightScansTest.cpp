/*
 * Checks that near-sight scans shared through NearSightScans find what a plain sphere overlap
 * finds, at the expected number of overlaps. Crates and two eyes stand in a headless game; each
 * round steps it one frame, lets the soldiers scan in turn and pairs each result with a direct
 * overlap kept out of the count. The slots outlive a frame, so a frame's count depends on who
 * scanned in the one before. One test covers steady scanning and a skipped frame, the other a
 * change between two turns.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "enemies/KitFixture.h"
#include "enemies/NearSightScans.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryLog.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// With the eyes at z 0 and 0.5, the near face of Yakin at z 1.5 is within reach of both, while
// that of Uzak at z 5 is still 4.5 from the nearer eye.
constexpr float kReach = 3.5f;

Json Crate(const std::string& name, Json position) {
    return {{"name", name},
            {"layer", kSoldierLayer},
            {"position", std::move(position)},
            {"components", Json::array({{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}})}};
}

// Two eyes on the z axis and crates on the soldiers' layer: "Yakin" within reach of both eyes,
// "Uzak" beyond it until an eye walks up to it, "Kapali" within reach but switched off.
std::string CrateScene() {
    Json off = Crate("Kapali", {0, 1, 3});
    // Only the collider is off; the object stays active, so enabling that one component brings the
    // crate back.
    off["components"][0]["enabled"] = false;
    return PlainScene(Json::array({Crate("Yakin", {0, 1, 2}),
                                   Crate("Uzak", {0, 1, 5.5}),
                                   off,
                                   {{"name", "GozA"}, {"position", {0, 1, 0}}},
                                   {{"name", "GozB"}, {"position", {0, 1, 0.5}}}}));
}

// Keeps the order of the query, so comparing two such lists compares order too; Sorted is for
// lists written by hand.
std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> names;
    for (const Collider* collider : found) {
        names.push_back(collider->Owner().Name());
    }
    return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Two soldiers' scans in the frames of a host, with the overlaps they cost.
class TwoScanners {
public:
    TwoScanners() : game_(CrateScene()) {}

    bool Started() { return game_.Started(); }
    GameObject& Find(const std::string& name) { return *game_.GetEngine().Find(name); }
    PhysicsWorld& Physics() { return *game_.GetEngine().GetModule<PhysicsWorld>(); }

    // The next frame, then the scans of the given soldiers in turn, with `between` done after the
    // first one's. The names each found, and what an overlap asked right after finds.
    struct Frame {
        std::vector<std::vector<std::string>> found;
        std::vector<std::vector<std::string>> direct;
        size_t overlaps = 0;
        size_t overlapsByTheFirst = 0;
    };
    Frame Next(
        std::vector<int> soldiers, const std::function<void()>& between = [] {}) {
        // Stepped before the log is attached, so overlaps made by the frame itself are not
        // counted.
        game_.Step(1);
        QueryLog log;
        Physics().SetQueryLog(&log);
        Frame frame;
        for (size_t i = 0; i < soldiers.size(); ++i) {
            // A change made here comes after the first scan has asked for both soldiers; with one
            // soldier it never runs.
            if (i == 1) {
                between();
            }
            int who = soldiers[i];
            const Transform& eye = Find(who == 0 ? "GozA" : "GozB").GetTransform();
            NearSightScans& scans = NearSightScans::Of(game_.GetEngine());
            frame.found.push_back(Names(scans.Scan(&askers_[who], slots_[who], eye, kReach, kSoldierMask)));
            if (i == 0) {
                frame.overlapsByTheFirst = log.OverlapCount();
            }
            // The reference query would otherwise add one overlap per turn to the count.
            Physics().SetQueryLog(nullptr);
            frame.direct.push_back(Names(Physics().OverlapSphere(eye.Position(), kReach, kSoldierMask)));
            Physics().SetQueryLog(&log);
        }
        // The log is a local, so the physics world must let go of it before this returns.
        Physics().SetQueryLog(nullptr);
        frame.overlaps = log.OverlapCount();
        return frame;
    }

private:
    GameHost game_;
    int askers_[2] = {};
    NearSightScans::Slot slots_[2];
};

TEST(NearSightScansTest, ScansOfTheFrameBeforeAreAskedTogetherAndGiveWhatAnOverlapFinds) {
    TwoScanners scanners;
    ASSERT_TRUE(scanners.Started());
    TwoScanners::Frame first = scanners.Next({0, 1});
    EXPECT_EQ(first.overlaps, 2u) << "each asks for itself at first";
    for (int frame = 0; frame < 2; ++frame) {
        TwoScanners::Frame next = scanners.Next({0, 1});
        EXPECT_EQ(next.overlapsByTheFirst, 2u) << "the first scan asks both";
        EXPECT_EQ(next.overlaps, 2u) << "the second takes its answer";
        EXPECT_EQ(next.found, next.direct);
        EXPECT_EQ(next.found[1], std::vector<std::string>{"Yakin"});
    }
    // The second soldier sits this frame out, so in the next one the first scan costs 1 overlap
    // instead of 2.
    scanners.Next({0});
    EXPECT_EQ(scanners.Next({0, 1}).overlapsByTheFirst, 1u)
        << "a soldier that skipped a frame is not asked ahead";
}

TEST(NearSightScansTest, AChangeBeforeASoldiersTurnHasItAskAgain) {
    struct Case {
        const char* what;
        std::function<void(TwoScanners&)> change;
        std::vector<std::string> found;
        bool askedAgain;
    } cases[] = {
        {"a crate switched off", [](TwoScanners& s) { s.Find("Yakin").SetActive(false); }, {}, true},
        {"a crate moved to a layer off the mask",
         [](TwoScanners& s) { s.Find("Yakin").SetLayer(0); },
         {},
         true},
        {"a crate switched on",
         [](TwoScanners& s) { s.Find("Kapali").GetComponent<Collider>()->SetEnabled(true); },
         {"Kapali", "Yakin"},
         true},
        {"the eye walked up to a crate",
         [](TwoScanners& s) {
             // From z 3 the near face of Uzak at z 5 is 2 away, inside the reach of 3.5, so an
             // answer for the old eye position no longer holds.
             s.Find("GozB").GetTransform().SetPosition({0, 1, 3});
         },
         {"Uzak", "Yakin"},
         true},
        // Bullet sees a collider moved by the game at the next physics step, and so do both.
        {"a crate moved between physics steps",
         [](TwoScanners& s) {
             s.Find("Yakin").GetTransform().SetPosition({0, 1, 30});
         },
         {"Yakin"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoScanners scanners;
        ASSERT_TRUE(scanners.Started());
        // Gives the next frame scans to ask ahead; without it each soldier would ask for itself
        // and no early answer could go stale.
        scanners.Next({0, 1});
        TwoScanners::Frame frame = scanners.Next({0, 1}, [&] { c.change(scanners); });
        EXPECT_EQ(frame.found[1], frame.direct[1]);
        EXPECT_EQ(Sorted(frame.found[1]), c.found);
        // The first turn costs 2 overlaps, one per soldier; an outdated answer adds the second
        // soldier's own, making 3.
        EXPECT_EQ(frame.overlaps, c.askedAgain ? 3u : 2u);
    }
}

}  // namespace
