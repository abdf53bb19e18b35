#pragma once

#include <cstdint>
#include <vector>

namespace kestrova {

class Object;

// Index plus generation. Generation 0 never names a live object, so a default handle is none.
struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectHandle&) const = default;
};

// The slot table behind every handle. It belongs to the scene-manager service: one per process,
// so a handle kept anywhere (a delayed call, a test) can be checked against it at any time.
// A slot's generation changes when its object is destroyed, so stale handles resolve to none
// even after the slot is reused.
class ObjectRegistry {
public:
    static ObjectHandle Add(Object* object);
    static void Remove(ObjectHandle handle);
    static Object* Resolve(ObjectHandle handle) {
        auto& slots = Slots();
        if (handle.index >= slots.size() || slots[handle.index].generation != handle.generation) {
            return nullptr;
        }
        return slots[handle.index].object;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Inline, for every Ref in the game resolves through it.
    static std::vector<Slot>& Slots() {
        // Slot 0 is never handed out, so index 0 with generation 0 stays "none".
        static std::vector<Slot> slots(1, Slot{nullptr, 0});
        return slots;
    }
    static std::vector<uint32_t>& FreeList();
};

// Base of everything a handle can refer to: scene objects and components.
class Object {
public:
    Object() : handle_(ObjectRegistry::Add(this)) {}
    virtual ~Object() { ObjectRegistry::Remove(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return handle_; }

private:
    ObjectHandle handle_;
};

}  // namespace kestrova
