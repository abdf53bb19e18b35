/*
 * Reads materials from JSON and converts camouflage patterns to and from their names. FromJson
 * starts with a material at its default values and hands each key to its reader in a fixed table.
 * The first unknown key or rejected value ends the load and drops the half-filled material; fields
 * whose keys are left out keep their defaults.
 */
#include "platform/render/Material.h"

#include <array>
#include <functional>
#include <map>

#include "platform/core/FieldTraits.h"
#include "platform/core/NoLookupContext.h"

namespace kestrova {

namespace {

// Indexed by the value of CamoPattern, so the order must match the enum. A new pattern needs its
// name at the same position and a larger array size.
constexpr std::array<std::string_view, 8> kPatternNames = {
    "none", "woodland", "desert", "urban", "snow", "digital", "tigerStripe", "flecktarn",
};

template <class T>
bool ReadValue(T& out, const Json& value, std::string& error) {
    NoLookupContext ctx("materials");
    return FieldTraits<T>::Read(out, value, ctx, error);
}

bool ReadPattern(Material& m, const Json& value, std::string& error) {
    std::string name;
    if (!ReadValue(name, value, error)) {
        return false;
    }
    if (!CamoPatternFromName(name, m.pattern)) {
        error = "unknown pattern \"" + name + "\"";
        return false;
    }
    return true;
}

using KeyReader = std::function<bool(Material&, const Json&, std::string&)>;

// Built on the first call and shared afterwards. A field can be set from JSON only if it has an
// entry here; texture and version have none, so those keys are refused as unknown.
const std::map<std::string, KeyReader, std::less<>>& KeyReaders() {
    static const std::map<std::string, KeyReader, std::less<>> readers = {
        {"color", [](Material& m, const Json& v, std::string& e) { return ReadValue(m.color, v, e); }},
        {"pattern", ReadPattern},
        {"patternColors",
         [](Material& m, const Json& v, std::string& e) { return ReadValue(m.patternColors, v, e); }},
        {"patternScale",
         [](Material& m, const Json& v, std::string& e) { return ReadValue(m.patternScale, v, e); }},
        {"patternSeed",
         [](Material& m, const Json& v, std::string& e) { return ReadValue(m.patternSeed, v, e); }},
        {"unlit", [](Material& m, const Json& v, std::string& e) { return ReadValue(m.unlit, v, e); }},
        {"transparent",
         [](Material& m, const Json& v, std::string& e) { return ReadValue(m.transparent, v, e); }},
        {"doubleSided",
         [](Material& m, const Json& v, std::string& e) { return ReadValue(m.doubleSided, v, e); }},
        {"flatShading",
         [](Material& m, const Json& v, std::string& e) { return ReadValue(m.flatShading, v, e); }},
        {"specular", [](Material& m, const Json& v, std::string& e) { return ReadValue(m.specular, v, e); }},
        {"emission", [](Material& m, const Json& v, std::string& e) { return ReadValue(m.emission, v, e); }},
    };
    return readers;
}

}  // namespace

std::string_view CamoPatternName(CamoPattern pattern) {
    // A negative value turns into a huge index, so the single check below covers both ends of the
    // range.
    auto index = static_cast<size_t>(pattern);
    return index < kPatternNames.size() ? kPatternNames[index] : "none";
}

bool CamoPatternFromName(std::string_view name, CamoPattern& out) {
    for (size_t i = 0; i < kPatternNames.size(); ++i) {
        if (kPatternNames[i] == name) {
            out = static_cast<CamoPattern>(i);
            return true;
        }
    }
    // The caller's value in out is left as it was.
    return false;
}

std::unique_ptr<Material> Material::FromJson(std::string name, const Json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "a material must be a JSON object";
        return nullptr;
    }
    auto material = std::make_unique<Material>(std::move(name));
    for (const auto& [key, value] : doc.items()) {
        auto reader = KeyReaders().find(key);
        if (reader == KeyReaders().end()) {
            error = "unknown key \"" + key + "\"";
            return nullptr;
        }
        if (!reader->second(*material, value, error)) {
            // Puts the key in front of the reader's message: a pattern of "zebra" gives "pattern":
            // unknown pattern "zebra".
            error = "\"" + key + "\": " + error;
            return nullptr;
        }
    }
    // The default of 1.5 passes, so only a value given in the document can fail here.
    if (material->patternScale <= 0) {
        error = "\"patternScale\": must be above 0";
        return nullptr;
    }
    return material;
}

}  // namespace kestrova
