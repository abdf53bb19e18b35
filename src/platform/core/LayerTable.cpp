/*
 * Maps layer numbers to names and back, with a linear search by name underneath both renaming and
 * mask building. Non-empty names stay unique, so a name leads to one layer at most.
 */
#include "platform/core/LayerTable.h"

namespace kestrova {

LayerTable::LayerTable() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[kIgnoreRaycast] = "Ignore Raycast";
    names_[4] = "Water";
    names_[kUI] = "UI";
}

bool LayerTable::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        return false;
    }
    int existing = IndexOf(name);
    // Giving a layer its own name again succeeds. An empty name is never found, so several layers
    // can be unnamed.
    if (existing >= 0 && existing != layer) {
        return false;
    }
    names_[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

int LayerTable::IndexOf(std::string_view name) const {
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < kCount; ++i) {
        if (names_[static_cast<size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

const std::string& LayerTable::NameOf(int layer) const {
    // Static, so the returned reference stays valid for an out-of-range layer.
    static const std::string kNone;
    return layer >= 0 && layer < kCount ? names_[static_cast<size_t>(layer)] : kNone;
}

uint32_t LayerTable::MaskOf(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        int index = IndexOf(name);
        if (index >= 0) {
            // With the starting names, "Water" and "UI" give bits 4 and 5, a mask of 48.
            mask |= uint32_t{1} << index;
        }
    }
    return mask;
}

}  // namespace kestrova
