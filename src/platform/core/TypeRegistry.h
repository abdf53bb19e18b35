#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace kestrova {

// Component types by their registered name, so that scene files and the control interface can
// create and name them. Each layer registers its own types once at start-up.
class TypeRegistry {
public:
    struct Entry {
        std::string_view name;
        std::function<std::unique_ptr<Component>()> create;
        uint8_t callbacks;
    };

    template <class T>
    void Register() {
        entries_[std::string(T::kTypeName)] =
            Entry{T::kTypeName, [] { return std::make_unique<T>(); }, CallbacksOf<T>()};
    }
    const Entry* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace kestrova
