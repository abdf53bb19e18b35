// What 300 BBs in flight cost the game per frame, next to the bare Bullet work those BBs cause.
//
// The game side runs the practice range (content/scenes/range.json) in the headless host with the
// game's BB template: a third of the BBs have fallen out of their homing time and drop, the rest
// steer onto the mannequins' aim points and keep passing through them (a mannequin without a
// health component lets a BB fly on), so every frame has steering, falling and trigger contacts.
// Frames are 0.02 s, one physics step each. As in a real level the debug log is off.
//
// The Bullet side builds a bare btDiscreteDynamicsWorld from the same level: every solid collider
// of the scene as a static object with the shape the engine makes for it, and the same 300 BB bodies
// (same sphere, mass, continuous-detection settings, contact response off as for a trigger, the same
// velocities and gravity), stepped at 0.02 s. Both sides also run with the BBs' continuous
// detection off, which shows what the sweep that stops a BB passing a thin wall costs. Its bodies are put
// back at their starting placement every 25 steps, so they stay among the level's shapes instead of leaving
// them.
//
// Per-BB cost = (frame with 300 BBs - frame with none) / 300; compare with the bare step / 300.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "ScratchFolder.h"
#include "platform/app/HeadlessHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "player/Kursun.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

constexpr float kStep = 0.02f;
constexpr int kBbs = 300;

// Stands in for the range when it cannot load (the same BB set-up on a small field of our own).
const char* const kOwnRange = R"({"name": "bb-field", "objects": [
  {"name": "Zemin", "tag": "yer", "position": [0, -0.5, 10], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
  {"name": "Duvar", "position": [0, 1, 4], "components": [{"type": "BoxCollider", "size": [6, 2, 0.4]}]},
  {"name": "M1", "tag": "dusman", "position": [-4, 0, 10.5], "components": [{"type": "CapsuleCollider", "radius": 0.33, "height": 1.85, "center": [0, 0.93, 0]}], "children": [{"name": "Dusman", "position": [0, 1.6, 0]}]},
  {"name": "M2", "tag": "dusman", "position": [6, 0, 15.2], "components": [{"type": "CapsuleCollider", "radius": 0.33, "height": 1.85, "center": [0, 0.93, 0]}], "children": [{"name": "Dusman", "position": [0, 1.6, 0]}]},
  {"name": "M3", "tag": "dusman", "position": [0, 0, 19.5], "components": [{"type": "CapsuleCollider", "radius": 0.33, "height": 1.85, "center": [0, 0.93, 0]}], "children": [{"name": "Dusman", "position": [0, 1.6, 0]}]},
  {"name": "M4", "tag": "dusman", "position": [-9.5, 0, 16.9], "components": [{"type": "CapsuleCollider", "radius": 0.33, "height": 1.85, "center": [0, 0.93, 0]}], "children": [{"name": "Dusman", "position": [0, 1.6, 0]}]}
]})";

fs::path SourceDir() {
    return KESTROVA_SOURCE_DIR;
}

// The game in the headless host on the range (or our own field), with `count` BBs in flight.
class BbRange {
public:
    // `continuous` false switches the BBs' continuous detection off, to show what it costs.
    explicit BbRange(int count, bool continuous = true)
        : continuous_(continuous), dir_(bench::ScratchFolder("bb-bench")) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        if (!StartOn("scenes/range.json")) {
            std::ofstream(dir_ / "field.json") << kOwnRange;
            ownScene_ = true;
            error_.clear();
            if (!StartOn((dir_ / "field.json").string())) {
                return;
            }
        }
        Engine& engine = host_->GetEngine();
        engine.GetLog().SetInfoEnabled(false);
        std::string error;
        bbTemplate_ = engine.Templates().Get("kursun/Kursun", error);
        if (!bbTemplate_) {
            error_ = error;
            return;
        }
        aims_ = AimPoints();
        if (aims_.empty()) {
            error_ = "no enemy with an aim point \"Dusman\" in the scene";
            return;
        }
        for (int i = 0; i < count; ++i) {
            Spawn(i);
        }
        for (int i = 0; i < 10; ++i) {
            Frame();  // past the BBs' set-up and into steady flight
        }
    }
    ~BbRange() {
        host_.reset();
        fs::remove_all(dir_);
    }

    const std::string& Error() const { return error_; }
    bool OwnScene() const { return ownScene_; }
    Engine& GetEngine() { return host_->GetEngine(); }
    void Frame() { host_->GetEngine().Frame(kStep, false); }
    // BBs that ended on a wall are replaced, so the count in flight stays the same.
    int TopUp(int count) {
        int replaced = 0;
        for (auto& bb : bbs_) {
            if (!bb) {
                bb = Fire(replaced++ % static_cast<int>(aims_.size()), count);
            }
        }
        return replaced;
    }
    const std::vector<Ref<GameObject>>& Bbs() const { return bbs_; }

private:
    bool StartOn(const std::string& scene) {
        HostConfig config;
        config.headless = true;
        config.contentDir = SourceDir() / "content";
        config.dataDir = dir_ / "data";
        config.scene = scene;
        config.fps = 50;
        host_ = std::make_unique<HeadlessHost>(config, RegisterGameComponents);
        return host_->Start(error_);
    }

    std::vector<Ref<GameObject>> AimPoints() {
        std::vector<Ref<GameObject>> out;
        for (GameObject* enemy : host_->GetEngine().FindAllWithTag("dusman")) {
            if (Transform* aim = enemy->GetTransform().Find("Dusman")) {
                out.emplace_back(&aim->Owner());
            }
        }
        return out;
    }

    void Spawn(int index) { bbs_.push_back(Fire(index, index)); }

    // A BB 2 to 4 units in front of an aim point; every third one has no homing time left.
    Ref<GameObject> Fire(int index, int seed) {
        Engine& engine = host_->GetEngine();
        GameObject& aim = *aims_[static_cast<size_t>(index) % aims_.size()];
        Vec3 at = aim.GetTransform().Position() + Vec3{static_cast<float>(seed % 5) - 2,
                                                       0.3f * static_cast<float>(seed % 3),
                                                       -2 - static_cast<float>(seed % 3)};
        GameObject& copy = engine.Instantiate(*bbTemplate_, at, Quat::Identity());
        Kursun& bb = *copy.GetComponent<Kursun>();
        bb.dusmana = &aim;
        bb.sapma = 0.3f;
        bb.uzaklik = seed % 3 == 0 ? 0 : 1e6f;
        if (!continuous_) {
            copy.GetComponent<RigidBody>()->SetContinuous(false);
            copy.GetComponent<Collider>()->SetContinuous(false);
        }
        return Ref<GameObject>(copy);
    }

    bool continuous_;
    fs::path dir_;
    std::unique_ptr<HeadlessHost> host_;
    std::string error_;
    bool ownScene_ = false;
    const GameObject* bbTemplate_ = nullptr;
    std::vector<Ref<GameObject>> aims_;
    std::vector<Ref<GameObject>> bbs_;
};

void BM_BbRangeFrame(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    bool continuous = state.range(1) != 0;
    BbRange range(count, continuous);
    if (!range.Error().empty()) {
        state.SkipWithError(range.Error().c_str());
        return;
    }
    int replaced = 0;
    for (auto _ : state) {
        range.Frame();
        state.PauseTiming();
        replaced += range.TopUp(count);
        state.ResumeTiming();
    }
    state.SetLabel(range.OwnScene() ? "own field (range did not load)" : "scenes/range.json");
    state.counters["bbs"] = count;
    state.counters["continuous"] = continuous;
    state.counters["replaced_per_frame"] = benchmark::Counter(replaced, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BbRangeFrame)
    ->Args({0, 1})
    ->Args({kBbs, 1})
    ->Args({kBbs, 0})
    ->ArgNames({"bbs", "continuous"})
    ->Unit(benchmark::kMicrosecond);

// The same level and BB bodies in a bare Bullet world.
class BareWorld {
public:
    BareWorld(BbRange& range, bool continuous)
        : continuous_(continuous),
          dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        for (const auto& object : range.GetEngine().Scenes().Active().Objects()) {
            if (!object->ActiveInHierarchy() || object->GetComponent<Kursun>()) {
                continue;
            }
            for (Collider* collider : object->GetComponents<Collider>()) {
                AddStatic(*collider);
            }
        }
        for (const Ref<GameObject>& bb : range.Bbs()) {
            if (bb) {
                AddBb(*bb);
            }
        }
    }
    ~BareWorld() {
        for (auto& body : bodies_) {
            world_.removeRigidBody(body.get());
        }
        for (auto& object : statics_) {
            world_.removeCollisionObject(object.get());
        }
    }

    void Step() { world_.stepSimulation(kStep, 0, kStep); }
    void Reset() {
        for (size_t i = 0; i < bodies_.size(); ++i) {
            bodies_[i]->setWorldTransform(starts_[i]);
            bodies_[i]->setLinearVelocity(velocities_[i]);
            bodies_[i]->activate(true);
        }
    }
    size_t BodyCount() const { return bodies_.size(); }

private:
    static btTransform Placement(const Collider& collider) {
        const Transform& t = collider.GetTransform();
        Vec3 centre = t.TransformPoint(collider.Center());
        Quat q = t.Rotation();
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(centre.x, centre.y, centre.z));
    }

    void AddStatic(const Collider& collider) {
        std::string error;
        std::unique_ptr<btCollisionShape> shape =
            collider.MakeShape(collider.GetTransform().LossyScale(), error);
        if (!shape) {
            return;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(Placement(collider));
        if (collider.IsTrigger()) {
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        world_.addCollisionObject(object.get());
        shapes_.push_back(std::move(shape));
        statics_.push_back(std::move(object));
    }

    void AddBb(GameObject& bb) {
        const Collider* collider = bb.GetComponent<Collider>();
        const RigidBody* rb = bb.GetComponent<RigidBody>();
        std::string error;
        std::unique_ptr<btCollisionShape> shape =
            collider ? collider->MakeShape(bb.GetTransform().LossyScale(), error) : nullptr;
        if (!shape || !rb) {
            return;
        }
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(rb->Mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(rb->Mass(), nullptr, shape.get(), inertia);
        info.m_startWorldTransform = Placement(*collider);
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body->setAngularFactor(0);
        btVector3 centre;
        btScalar radius;
        shape->getBoundingSphere(centre, radius);
        if (continuous_) {
            body->setCcdMotionThreshold(radius * 0.5f);
            body->setCcdSweptSphereRadius(radius * 0.5f);
        }
        world_.addRigidBody(body.get());
        if (!rb->UseGravity()) {
            body->setGravity(btVector3(0, 0, 0));
        }
        Vec3 v = rb->Velocity();
        body->setLinearVelocity(btVector3(v.x, v.y, v.z));
        starts_.push_back(info.m_startWorldTransform);
        velocities_.push_back(body->getLinearVelocity());
        shapes_.push_back(std::move(shape));
        bodies_.push_back(std::move(body));
    }

    bool continuous_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btTransform> starts_;
    std::vector<btVector3> velocities_;
};

void BM_BbBareBulletStep(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    bool continuous = state.range(1) != 0;
    BbRange range(count, continuous);
    if (!range.Error().empty()) {
        state.SkipWithError(range.Error().c_str());
        return;
    }
    range.TopUp(count);  // the same number of bodies as the game frame has in flight
    BareWorld bare(range, continuous);
    int steps = 0;
    for (auto _ : state) {
        bare.Step();
        if (++steps % 25 == 0) {
            state.PauseTiming();
            bare.Reset();
            state.ResumeTiming();
        }
    }
    state.SetLabel(range.OwnScene() ? "own field (range did not load)" : "scenes/range.json");
    state.counters["bbs"] = static_cast<double>(bare.BodyCount());
    state.counters["continuous"] = continuous;
}
BENCHMARK(BM_BbBareBulletStep)
    ->Args({0, 1})
    ->Args({kBbs, 1})
    ->Args({kBbs, 0})
    ->ArgNames({"bbs", "continuous"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
