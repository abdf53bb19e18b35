/*
 * Passes a component's requests on to its object, its scene and the engine's services, and tells
 * the scene when the enabled flag changes. All of them are reached through owner_, so it must be
 * set before these methods are used.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace kestrova {

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

Engine& Component::GetEngine() const {
    return owner_->GetEngine();
}

uint64_t Component::StartRoutine(Routine routine) {
    Engine& engine = GetEngine();
    if (!owner_->ActiveInHierarchy()) {
        engine.GetLog().Warning("a routine cannot start on the hidden object \"" + owner_->Name() + "\"");
        return 0;
    }
    return engine.Routines().Start(*this, std::move(routine), engine.GetTime().GameTime(),
                                   engine.GetTime().FrameCount());
}

void Component::StopRoutine(uint64_t id) {
    GetEngine().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    GetEngine().Routines().StopAll(*this);
}

uint64_t Component::CallMethodWithDelay(std::function<void()> action, float delay) {
    return GetEngine().GetScheduler().Schedule(std::move(action), delay, Ref<Component>(this));
}

void Component::CancelDelayedCall(uint64_t id) {
    GetEngine().GetScheduler().Cancel(id, *this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Set before the scene is told, so callbacks run from there already see the new value in
    // Enabled().
    enabled_ = enabled;
    Scene& scene = owner_->GetScene();
    // In these cases only the flag changes: components wait to wake during a build, and a hidden
    // object's components are not active whatever their flag says.
    if (!scene.IsLive() || !owner_->ActiveInHierarchy() || scene.GetEngine().IsBuilding()) {
        return;
    }
    if (enabled) {
        scene.WakeComponent(*this);
    } else {
        scene.DisableComponent(*this);
    }
}

}  // namespace kestrova
