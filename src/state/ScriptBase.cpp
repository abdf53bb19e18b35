/*
 * Copies templates into the scene and places them, handing the copying to the engine. The forms
 * with a root do their placing in a callback given to the engine, and the path forms first look
 * the template up and then use those same forms.
 */
#include "state/ScriptBase.h"

#include "platform/core/Engine.h"
#include "platform/core/TemplateStore.h"
#include "state/TransformExtensions.h"

namespace kestrova {

GameObject& ScriptBase::Instantiate(const GameObject& original, Vec3 position, Quat rotation) {
    return GetEngine().Instantiate(original, position, rotation);
}

GameObject& ScriptBase::Instantiate(const GameObject& original) {
    return GetEngine().Instantiate(original);
}

GameObject& ScriptBase::Instantiate(const GameObject& original, GameObject& root) {
    return GetEngine().Instantiate(original, nullptr, [&root](GameObject& copy) {
        // The parent is set first because local values are relative to it; reset earlier, they
        // would be measured against the wrong space.
        copy.GetTransform().SetParent(&root.GetTransform(), true);
        TransformExtensions::ResetLocal(copy.GetTransform());
    });
}

GameObject& ScriptBase::Instantiate(const GameObject& original, GameObject& root, Vec3 localPosition,
                                    Quat localRotation) {
    // The callback refers to root and the placement by reference, so it has to run before this
    // call returns.
    return GetEngine().Instantiate(original, nullptr, [&](GameObject& copy) {
        Transform& t = copy.GetTransform();
        t.SetParent(&root.GetTransform(), true);
        t.SetLocalPosition(localPosition);
        t.SetLocalRotation(localRotation);
        // Gives the copy a scale of its own, whatever the re-parenting made of it.
        TransformExtensions::ResetScale(t);
    });
}

const GameObject* ScriptBase::LoadTemplate(std::string_view path) {
    std::string error;
    // Get supplies the reason for a failure in `error`, which is logged here once, so callers only
    // test for null.
    const GameObject* original = GetEngine().Templates().Get(path, error);
    if (!original) {
        GetEngine().GetLog().Error(error);
    }
    return original;
}

GameObject* ScriptBase::LoadAndInstantiate(std::string_view path, GameObject& root) {
    const GameObject* original = LoadTemplate(path);
    // Instantiate returns a reference, hence the address; null arises only from a failed lookup.
    return original ? &Instantiate(*original, root) : nullptr;
}

GameObject* ScriptBase::LoadAndInstantiate(std::string_view path, GameObject& root, Vec3 localPosition,
                                           Quat localRotation) {
    const GameObject* original = LoadTemplate(path);
    return original ? &Instantiate(*original, root, localPosition, localRotation) : nullptr;
}

}  // namespace kestrova
