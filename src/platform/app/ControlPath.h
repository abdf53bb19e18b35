#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace kestrova {

class Component;
class Engine;
class GameObject;

// Reads, writes and calls through control-interface paths: "Obj/Child" (the object),
// "Obj/Child.active" (an object property), "Obj.Component" (all its fields),
// "Obj.Component.field", "Obj.Component.enabled", and for calls "Obj.Component.Operation".
// Objects are looked up in the current scene, then among the kept objects, hidden ones included.
class ControlPath {
public:
    // Longer paths are refused: no object tree needs them, and every lookup echoes the path.
    static constexpr size_t kMaxPathLength = 4096;

    explicit ControlPath(Engine& engine) : engine_(engine) {}

    Json Get(std::string_view path);
    Json Set(std::string_view path, const Json& value);
    Json Call(std::string_view path, const Json& args);

private:
    struct Target {
        GameObject* object = nullptr;
        Component* component = nullptr;
        std::string member;  // property, field or operation; empty for the whole object/component
    };
    bool Split(std::string_view path, Target& out, std::string& error);

    Engine& engine_;
};

}  // namespace kestrova
