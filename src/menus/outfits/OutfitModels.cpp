/*
 * Switches which model of a body part is shown, repaints fabric, and checks stored item numbers
 * before they serve as list positions. CheckedItem belongs before WearOnly, which answers a number
 * outside the list by showing nothing.
 */
#include "menus/outfits/OutfitModels.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace kestrova {

GameObject* WearOnly(const std::vector<Ref<GameObject>>& models, int index) {
    for (const Ref<GameObject>& model : models) {
        if (GameObject* m = model.Get()) {
            m->SetActive(false);
        }
    }
    // The range test comes after the hiding, so an index such as -1 takes the whole part off.
    if (index < 0 || static_cast<size_t>(index) >= models.size()) {
        return nullptr;
    }
    GameObject* shown = models[static_cast<size_t>(index)].Get();
    if (shown) {
        shown->SetActive(true);
    }
    return shown;
}

void SetPattern(GameObject& model, const std::vector<Ref<Material>>& patterns, Material* pattern) {
    for (MeshRenderer* renderer : model.GetComponents<MeshRenderer>()) {
        Material* current = renderer->material.Get();
        // Fabric is recognised by its current material, so a pattern from outside `patterns` could
        // be put on once but not replaced by a later call.
        bool fabric =
            current && std::any_of(patterns.begin(), patterns.end(),
                                   [current](const Ref<Material>& p) { return p.Get() == current; });
        if (fabric) {
            renderer->material = pattern;
        }
    }
    for (Transform* child : model.GetTransform().Children()) {
        SetPattern(child->Owner(), patterns, pattern);
    }
}

int CheckedItem(int index, size_t count, std::string_view owner, std::string_view field, Log& log) {
    // With five items, 4 is kept while 5 and -1 become 0.
    if (count == 0 || (index >= 0 && static_cast<size_t>(index) < count)) {
        return index;
    }
    log.Warning(std::string(owner) + ": stored " + std::string(field) + " = " + std::to_string(index) +
                " names none of its " + std::to_string(count) + " items; item 0 is worn");
    return 0;
}

}  // namespace kestrova
