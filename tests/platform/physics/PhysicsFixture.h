/*
 * Gives physics tests an engine with a physics world, helpers that place colliders in the active
 * scene, and a component that records trigger reports. Tests build their scene through the helpers
 * and advance it with Step, one fixed physics step per frame, then query the world or search the
 * log.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace kestrova::testing {

// Writes every trigger report it hears as "enter X" / "exit X".
class TriggerLog final : public Component {
    KESTROVA_COMPONENT(TriggerLog)

public:
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.Owner().Name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.Owner().Name()); }
    // Kept in the order of arrival, so a test can check the sequence as well as the content.
    std::vector<std::string> events;
};

class PhysicsTest : public ::testing::Test {
protected:
    Scene& Level() { return engine.Scenes().Active(); }

    // Returns the object so that the caller can go on changing it, such as its layer or rotation.
    // Size and trigger flag are set once the collider exists, so these setters must work on a live
    // collider.
    GameObject& Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        GameObject& object = Level().CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return object;
    }
    GameObject& Sphere(const std::string& name, Vec3 position, float radius, bool trigger = false) {
        GameObject& object = Level().CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(trigger);
        return object;
    }
    // One frame of exactly one physics step.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine.Frame(Time::kFixedStep, false);
        }
    }
    bool LogHas(const std::string& text) {
        for (const std::string& line : engine.GetLog().Pending()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    Engine engine;
    // Declared after the engine because it is built from it, and members are initialised in
    // declaration order.
    PhysicsWorld& world = engine.AddModule(std::make_unique<PhysicsWorld>(engine));
};

}  // namespace kestrova::testing
