#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace kestrova {

class Collider;
class Engine;
class GameObject;
class Reflector;
class Transform;

// Which per-frame callbacks a component type overrides; the frame loop walks only those.
enum CallbackBits : uint8_t {
    kCallsUpdate = 1 << 0,
    kCallsLateUpdate = 1 << 1,
    kCallsFixedUpdate = 1 << 2,
    kCallsApplicationFocus = 1 << 3,
};

// Declares the registered type name of a component class. Put it in the class body.
#define KESTROVA_COMPONENT(Type)                         \
public:                                                  \
    static constexpr std::string_view kTypeName = #Type; \
    std::string_view TypeName() const override {         \
        return kTypeName;                                \
    }

// Behaviour attached to a scene object. The owning GameObject creates and destroys it.
//
// Lifecycle contract, in this order:
//   Awake      once, when the object is first active in its scene (at once for a copy, after the
//              whole scene is built for a loaded scene); fields set by the scene are in place.
//   OnEnable   after Awake and whenever the component or its object becomes active again.
//   Start      once, at the start of the first frame in which it is active, after its creator
//              had the chance to configure it.
//   FixedUpdate / Update / LateUpdate   per physics step / per frame, while active; only for
//              types that override them.
//   OnDisable  whenever it stops being active (also before destruction).
//   OnDestroy  once, when the object or component is removed at the end of a frame.
class Component : public Object {
public:
    ~Component() override = default;

    virtual std::string_view TypeName() const = 0;
    // Lists the component's fields and bindable operations (see Reflector).
    virtual void Reflect(Reflector&) {}
    // Called after fields were written from outside the component (scene file, copy, control
    // interface), before it wakes or in the frame the write happened.
    virtual void OnFieldsChanged() {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Another collider entered or left a trigger volume on this object (or this object's
    // volume entered another's trigger). Delivered in the physics step after the bodies moved.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Its object moved to another layer.
    virtual void OnLayerChanged() {}
    // The window lost (false) or regained (true) the focus, or was minimised (false) or restored
    // (true). Sent between frames to every active, enabled component of the live scenes whose type
    // overrides it.
    virtual void OnApplicationFocus(bool /*focused*/) {}

    GameObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started_; }

    // Starts a waiting routine owned by this component; it runs to its first wait at once. Refused
    // (0, with a warning) while the object is hidden, since hiding stops routines.
    uint64_t StartRoutine(Routine routine);
    void StopRoutine(uint64_t id);
    void StopAllRoutines();

    // Runs `action` once, `delay` seconds of game time from now, in the delayed-call pass of a
    // later frame (or of this one, when scheduled before that pass); never inside this call. The
    // call is bound to this component: once the component is gone (removed, or its scene unloaded)
    // it does nothing, so `action` may use `this`. Pending calls outlive the scene otherwise, and
    // game speed 0 holds them. Answers an id for CancelDelayedCall; a null action is ignored (0).
    uint64_t CallMethodWithDelay(std::function<void()> action, float delay);
    // Drops a call this component scheduled; harmless once it has run or for another's id.
    void CancelDelayedCall(uint64_t id);
    bool IsBeingDestroyed() const { return destroyPending_; }
    uint8_t Callbacks() const { return callbacks_; }

private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner_ = nullptr;
    size_t typeHash_ = 0;
    uint8_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableApplied_ = false;
    bool destroyPending_ = false;
};

// Callback bits of a component type, found at compile time: a type that does not override
// Update is never visited by the Update walk.
template <class T>
constexpr uint8_t CallbacksOf() {
    uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        bits |= kCallsUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        bits |= kCallsLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
        bits |= kCallsFixedUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>) {
        bits |= kCallsApplicationFocus;
    }
    return bits;
}

}  // namespace kestrova
