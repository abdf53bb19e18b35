#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace kestrova {

// Component types by their registered name, so that scene files and the control interface can
// create and name them. Each layer registers its own types once at start-up. A name is registered
// once: a second type under a taken name is refused, so a game type can never silently replace an
// engine type (or another game type).
class TypeRegistry {
public:
    struct Entry {
        std::string_view name;
        std::function<std::unique_ptr<Component>()> create;
        uint8_t callbacks;
    };

    // False, with `error` naming the type, when the name is taken; the first registration stays.
    template <class T>
    bool Register(std::string& error) {
        auto [it, added] =
            entries_.try_emplace(std::string(T::kTypeName),
                                 Entry{T::kTypeName, [] { return std::make_unique<T>(); }, CallbacksOf<T>()});
        if (!added) {
            error = "the component type \"" + it->first + "\" is registered twice";
        }
        return added;
    }
    // For the engine's own layers, whose names are fixed in code: a clash is a programming error.
    template <class T>
    void Register() {
        std::string error;
        [[maybe_unused]] bool added = Register<T>(error);
        assert(added && "a component type name is registered twice");
    }
    const Entry* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace kestrova
