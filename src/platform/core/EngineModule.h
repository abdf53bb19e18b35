#pragma once

namespace kestrova {

class Scene;

// An engine service that takes part in the frame (physics, navigation, input, animation, audio,
// rendering). Modules are called in the order they were added, at the phases below.
class EngineModule {
public:
    virtual ~EngineModule() = default;

    // After every FixedUpdate of a physics step: advance the world by `step` seconds and report
    // trigger contacts.
    virtual void PhysicsStep(float /*step*/) {}
    // Before Update: deliver the frame's pointer and touch events.
    virtual void Input() {}
    // After Update and the delayed calls: move navigation agents, apply animator parameters.
    virtual void AfterUpdate() {}
    // After LateUpdate, when the host draws this frame.
    virtual void Render() {}
    // A level scene was built and is about to wake (navigation meshes are built here).
    virtual void SceneLoaded(Scene&) {}
    // A level scene is about to be removed.
    virtual void SceneUnloading(Scene&) {}
};

}  // namespace kestrova
