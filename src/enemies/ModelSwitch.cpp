/*
 * Switches which one of several models is active and puts one material on a whole model tree.
 */
#include "enemies/ModelSwitch.h"

#include "platform/render/MeshRenderer.h"

namespace kestrova {

GameObject* ShowOnlyModel(const std::vector<Ref<GameObject>>& models, int index) {
    // Hiding comes first and showing last, so a model listed twice still ends up shown.
    for (const Ref<GameObject>& model : models) {
        if (GameObject* m = model.Get()) {
            m->SetActive(false);
        }
    }
    if (index < 0 || static_cast<size_t>(index) >= models.size()) {
        return nullptr;
    }
    GameObject* shown = models[static_cast<size_t>(index)].Get();
    if (shown) {
        shown->SetActive(true);
    }
    return shown;
}

void SetModelMaterial(GameObject& model, Material* material) {
    for (MeshRenderer* renderer : model.GetComponents<MeshRenderer>()) {
        renderer->material = material;
    }
    // Recurses through the children's children, so renderers at any depth get the material.
    for (Transform* child : model.GetTransform().Children()) {
        SetModelMaterial(child->Owner(), material);
    }
}

}  // namespace kestrova
