#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/core/FieldTraits.h"

namespace kestrova {

// One conversation: the speaker label, shown as written ("Kestrova:"), and the sentences in the
// order they are shown. Plain data, set in the scene and rewritten by the tutorials before use.
struct Diyalog {
    std::string name;
    std::vector<std::string> cumleler;
};

// A conversation reads and writes as {"name": text, "cumleler": [texts]}; either key may be left
// out, and keeps its value.
template <>
struct FieldTraits<Diyalog> {
    static constexpr const char* kName = "conversation";
    static bool Read(Diyalog& f, const Json& v, ReflectContext& ctx, std::string& error) {
        if (!v.is_object()) {
            error = "expected {\"name\": text, \"cumleler\": [texts]}";
            return false;
        }
        Diyalog read = f;
        for (const auto& [key, value] : v.items()) {
            bool ok = key == "name" ? FieldTraits<std::string>::Read(read.name, value, ctx, error)
                      : key == "cumleler"
                          ? FieldTraits<std::vector<std::string>>::Read(read.cumleler, value, ctx, error)
                          : (error = "unknown key", false);
            if (!ok) {
                error = key + ": " + error;
                return false;
            }
        }
        f = std::move(read);
        return true;
    }
    static Json Write(const Diyalog& f, const ReflectContext&) {
        return Json{{"name", f.name}, {"cumleler", f.cumleler}};
    }
};

// The box's queue of sentences still to come reads and writes as an array, first to last.
template <>
struct FieldTraits<std::deque<std::string>> {
    static constexpr const char* kName = "array";
    static bool Read(std::deque<std::string>& f, const Json& v, ReflectContext& ctx, std::string& error) {
        std::vector<std::string> items;
        if (!FieldTraits<std::vector<std::string>>::Read(items, v, ctx, error)) {
            return false;
        }
        f.assign(items.begin(), items.end());
        return true;
    }
    static Json Write(const std::deque<std::string>& f, const ReflectContext&) {
        return Json(std::vector<std::string>(f.begin(), f.end()));
    }
};

}  // namespace kestrova
