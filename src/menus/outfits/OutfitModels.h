#pragma once

#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace kestrova {

class Log;

// Shows model `index` of `models` and hides every other one; entries that are gone are skipped.
// An index outside the list hides them all. Returns the shown model, or null.
GameObject* WearOnly(const std::vector<Ref<GameObject>>& models, int index);

// Puts `pattern` on the fabric of `model` and its children: every mesh renderer whose material is one
// of `patterns`. Buckles, lenses and straps keep their own material.
void SetPattern(GameObject& model, const std::vector<Ref<Material>>& patterns, Material* pattern);

// A stored item number that names no model (a damaged or hand-edited key) would leave the character
// without that part; it is reported and item 0 is worn instead. An empty list keeps the number.
int CheckedItem(int index, size_t count, std::string_view owner, std::string_view field, Log& log);

}  // namespace kestrova
