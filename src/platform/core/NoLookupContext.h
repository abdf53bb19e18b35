#pragma once

#include <string>

#include "platform/core/ObjectPath.h"
#include "platform/core/ReflectContext.h"

namespace kestrova {

// For values that may hold no handles (material files, copies): every lookup is refused with an
// error naming what was being read, and handles are written as object paths.
class NoLookupContext : public ReflectContext {
public:
    explicit NoLookupContext(std::string what) : what_(std::move(what)) {}

    GameObject* ResolveObject(std::string_view, std::string& error) override {
        error = what_ + " cannot refer to scene objects";
        return nullptr;
    }
    GameObject* ResolveTemplate(std::string_view, std::string& error) override {
        error = what_ + " cannot refer to templates";
        return nullptr;
    }
    Asset* ResolveAsset(std::string_view, std::string_view, std::string& error) override {
        error = what_ + " cannot refer to assets";
        return nullptr;
    }
    std::string PathOf(const GameObject& object) const override { return ObjectPath::Of(object); }

private:
    std::string what_;
};

}  // namespace kestrova
