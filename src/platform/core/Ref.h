#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>

#include "platform/core/ObjectRegistry.h"

namespace kestrova {

// A handle to a scene object or component that reads as none once its target is destroyed.
// Resolve it on every use; never keep the raw pointer across frames.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{}) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(handle_)); }
    T* operator->() const {
        T* target = Get();
        assert(target && "dereferenced a handle whose target is gone");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    ObjectHandle Handle() const { return handle_; }

private:
    ObjectHandle handle_;
};

}  // namespace kestrova
