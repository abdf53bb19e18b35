/*
 * Hands out slots for live objects and takes them back on removal, raising the generation so that
 * old handles stop matching.
 */
#include "platform/core/ObjectRegistry.h"

#include <cassert>

namespace kestrova {

std::vector<uint32_t>& ObjectRegistry::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

ObjectHandle ObjectRegistry::Add(Object* object) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        // The slot freed last is reused first. An object at index 1, generation 1 that is removed
        // gives the next one index 1, generation 2.
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectRegistry::Remove(ObjectHandle handle) {
    auto& slots = Slots();
    // Removing the same handle twice trips this, since the first removal changed the generation.
    assert(handle.index < slots.size() && slots[handle.index].generation == handle.generation);
    Slot& slot = slots[handle.index];
    slot.object = nullptr;
    // Skip 0 on wrap-around so a reused slot never matches a default handle.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    FreeList().push_back(handle.index);
}

}  // namespace kestrova
