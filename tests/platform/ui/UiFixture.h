#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"

namespace kestrova::testing {

// Records what bound operations and listeners were called with.
class Recorder final : public Component {
    KESTROVA_COMPONENT(Recorder)

public:
    void Reflect(Reflector& r) override {
        r.Method("Pick", &Recorder::Pick);
        r.Method("Volume", &Recorder::Volume);
        r.Method("Flag", &Recorder::Flag);
        r.Method("Ping", &Recorder::Ping);
    }
    void Pick(int value) { calls.push_back("Pick " + std::to_string(value)); }
    void Volume(float value) { calls.push_back("Volume " + std::to_string(value)); }
    void Flag(bool value) { calls.push_back(std::string("Flag ") + (value ? "on" : "off")); }
    void Ping() { calls.push_back("Ping"); }

    std::vector<std::string> calls;
};

// An engine with input and the user interface on an 800 x 600 screen, a canvas authored for the
// same size, and helpers that drive fingers through whole frames.
class UiTest : public ::testing::Test {
protected:
    UiTest()
        : input(engine.AddModule(std::make_unique<TouchInput>(engine))),
          ui(engine.AddModule(std::make_unique<UiSystem>(engine, input))) {
        RegisterUiComponents(engine.Types());
        engine.Types().Register<Recorder>();
        engine.GetScreen().SetSize(800, 600);
        canvasObject = &engine.Scenes().Active().CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
        canvas->referenceResolution = {800, 600};
    }

    void Frame() { engine.Frame(1.0f / 60, false); }
    void Tap(Vec2 p, int finger = 0) {
        input.QueuePointer(finger, true, p.x, p.y);
        Frame();
        input.QueuePointer(finger, false, p.x, p.y);
        Frame();
    }

    // A child of `parent` (the canvas when null) with a rect at a fixed size, anchored at the
    // parent's bottom-left corner with its own bottom-left corner as pivot.
    GameObject& Box(const std::string& name, UiRect at, GameObject* parent = nullptr) {
        GameObject& o =
            engine.Scenes().Active().CreateObject(name, &(parent ? *parent : *canvasObject).GetTransform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = {at.x, at.y};
        rect.sizeDelta = {at.width, at.height};
        return o;
    }

    // Loads a scene from JSON into the active slot; fails the test on a load error.
    void LoadScene(const Json& doc) {
        std::string error;
        auto scene = SceneLoader(engine).BuildScene(doc, "test.json", -1, error);
        ASSERT_TRUE(scene) << error;
        engine.Scenes().Replace(std::move(scene));
    }

    Engine engine;
    TouchInput& input;
    UiSystem& ui;
    GameObject* canvasObject;
    Canvas* canvas;
};

}  // namespace kestrova::testing
