#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TemplateStore.h"

using namespace kestrova;

namespace {

class EmptyUpdate final : public Component {
    KESTROVA_COMPONENT(EmptyUpdate)

public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Holder final : public Component {
    KESTROVA_COMPONENT(Holder)

public:
    void Reflect(Reflector& r) override {
        r.Field("target", target);
        r.Field("speed", speed);
    }
    Ref<GameObject> target;
    float speed = 1;
};

// Whole frames of 1,000 active objects whose components do nothing in Update.
void BM_FrameWith1000EmptyUpdates(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        engine.Scenes().Active().CreateObject("o" + std::to_string(i)).AddComponent<EmptyUpdate>();
    }
    engine.Frame(1.0f / 60, false);
    for (auto _ : state) {
        engine.Frame(1.0f / 60, false);
    }
}
BENCHMARK(BM_FrameWith1000EmptyUpdates);

// The same frame with no objects at all, to show what the 1,000 components add.
void BM_EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        engine.Frame(1.0f / 60, false);
    }
}
BENCHMARK(BM_EmptyFrame);

void BM_HandleResolution(benchmark::State& state) {
    Engine engine;
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 1000; ++i) {
        refs.emplace_back(engine.Scenes().Active().CreateObject("o"));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(refs[i++ % refs.size()].Get());
    }
}
BENCHMARK(BM_HandleResolution);

// Finding 20 tagged enemies among 1,000 objects, as mission controllers do every frame.
void BM_FindAllWithTag(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = engine.Scenes().Active().CreateObject("o");
        o.SetTag(i % 50 == 0 ? "dusman" : "Untagged");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.FindAllWithTag("dusman").size());
    }
}
BENCHMARK(BM_FindAllWithTag);

void BM_CountWithTag(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        engine.Scenes().Active().CreateObject("o").SetTag(i % 50 == 0 ? "dusman" : "Untagged");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.CountWithTag("dusman"));
    }
}
BENCHMARK(BM_CountWithTag);

// One copy of a 20-object template (one root, 19 children, a component with a handle on each), then
// its removal, so the scene does not grow during the run.
void BM_Instantiate20ObjectTemplate(benchmark::State& state) {
    Engine engine;
    engine.Types().Register<Holder>();
    Scene& templates = engine.Templates().TemplatesScene();
    GameObject& root = templates.CreateObject("Soldier");
    for (int i = 0; i < 19; ++i) {
        GameObject& part = templates.CreateObject("part" + std::to_string(i), &root.GetTransform());
        part.AddComponent<Holder>().target = &root;
    }
    for (auto _ : state) {
        GameObject& copy = engine.Instantiate(root, Vec3{1, 0, 1}, Quat::Identity());
        state.PauseTiming();
        engine.Destroy(copy);
        engine.Scenes().Active().ApplyRemovals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate20ObjectTemplate);

}  // namespace

// Unloading a scene of N root objects, each updating and tagged (three tags, as enemies, covers and
// the rest), one in ten with a child: what quitting or changing a big level costs. Linear in N.
void BM_UnloadRoots(benchmark::State& state) {
    const auto roots = static_cast<int>(state.range(0));
    const char* const tags[] = {"dusman", "siper", "Untagged"};
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine;
        auto scene = std::make_unique<Scene>(engine, Scene::Kind::kLevel, "big");
        for (int i = 0; i < roots; ++i) {
            GameObject& root = scene->CreateObject("o");
            root.SetTag(tags[i % 3]);
            root.AddComponent<EmptyUpdate>();
            if (i % 10 == 0) {
                scene->CreateObject("child", &root.GetTransform()).AddComponent<EmptyUpdate>();
            }
        }
        scene->Activate();
        state.ResumeTiming();
        scene->Unload();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(roots);
}
BENCHMARK(BM_UnloadRoots)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
