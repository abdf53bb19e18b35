#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace kestrova {

// Base of the game's larger components: the family of operations that copy a template into the
// scene and place it. Delayed calls (CallMethodWithDelay, CancelDelayedCall) come from Component:
// one runs once after a delay in game time, never inside the call that scheduled it, outlives the
// scene, and does nothing once its component is gone.
class ScriptBase : public Component {
public:
    // A copy at a world position and rotation, with no parent.
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation);
    // A copy with the template's own placement, with no parent.
    GameObject& Instantiate(const GameObject& original);
    // A child of `root` at root's own position and orientation (scale left as re-parenting left it).
    GameObject& Instantiate(const GameObject& original, GameObject& root);
    // A child of `root` at the given local placement, with scale (1, 1, 1).
    GameObject& Instantiate(const GameObject& original, GameObject& root, Vec3 localPosition,
                            Quat localRotation);
    // The same two, for the template stored under `path` in content/templates; null (with the reason
    // logged) when there is none.
    GameObject* LoadAndInstantiate(std::string_view path, GameObject& root);
    GameObject* LoadAndInstantiate(std::string_view path, GameObject& root, Vec3 localPosition,
                                   Quat localRotation);

    // Component-typed forms: the whole object carrying `original` is copied; the result is the
    // copy's component of the same kind.
    template <class T>
    T* Instantiate(const T& original, GameObject& root) {
        return Instantiate(original.Owner(), root).template GetComponent<T>();
    }
    template <class T>
    T* Instantiate(const T& original, GameObject& root, Vec3 localPosition, Quat localRotation) {
        return Instantiate(original.Owner(), root, localPosition, localRotation).template GetComponent<T>();
    }
    template <class T>
    T* LoadAndInstantiate(std::string_view path, GameObject& root) {
        GameObject* copy = LoadAndInstantiate(path, root);
        return copy ? copy->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* LoadAndInstantiate(std::string_view path, GameObject& root, Vec3 localPosition, Quat localRotation) {
        GameObject* copy = LoadAndInstantiate(path, root, localPosition, localRotation);
        return copy ? copy->GetComponent<T>() : nullptr;
    }

private:
    const GameObject* LoadTemplate(std::string_view path);
};

}  // namespace kestrova
