#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kestrova {

class Material;

// Shows model `index` of `models` and hides all the others; entries that are gone are skipped.
// Returns the shown model, or null when `index` is outside the list (then every model is hidden).
GameObject* ShowOnlyModel(const std::vector<Ref<GameObject>>& models, int index);

// Sets `material` on every mesh renderer of `model` and its children.
void SetModelMaterial(GameObject& model, Material* material);

}  // namespace kestrova
