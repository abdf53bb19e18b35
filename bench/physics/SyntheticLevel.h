#pragma once

#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"

namespace kestrova::bench {

// A 100 x 100 floor (top at y = 0, centred on the origin) with 300 boxes of 1 to 3 units
// scattered on it, the same every run. Returns the level root. `markStatic` marks every
// collider static level geometry (merged for rays).
inline GameObject& BuildSyntheticLevel(Engine& engine, bool markStatic = false) {
    Scene& scene = engine.Scenes().Active();
    GameObject& root = scene.CreateObject("level");
    GameObject& floor = scene.CreateObject("floor", &root.GetTransform());
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    auto& floorBox = floor.AddComponent<BoxCollider>();
    floorBox.SetSize({100, 1, 100});
    floorBox.SetStatic(markStatic);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-48, 48);
    std::uniform_real_distribution<float> size(1, 3);
    for (int i = 0; i < 300; ++i) {
        GameObject& box = scene.CreateObject("box", &root.GetTransform());
        Vec3 extent{size(random), size(random), size(random)};
        box.GetTransform().SetPosition({place(random), extent.y * 0.5f, place(random)});
        auto& collider = box.AddComponent<BoxCollider>();
        collider.SetSize(extent);
        collider.SetStatic(markStatic);
    }
    return root;
}

}  // namespace kestrova::bench
