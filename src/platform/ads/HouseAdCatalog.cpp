/*
 * Reads the house adverts from a JSON file and picks among them by keyword. Load checks entries
 * one at a time through ReadAdvert and keeps the whole ones. Matching then returns positions in
 * that kept list, which stay valid because the list does not change after loading.
 */
#include "platform/ads/HouseAdCatalog.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace kestrova {

namespace {

// Accepts exactly three numbers from 0 to 1 and sets alpha to 1 itself. On failure `out` is left
// untouched.
bool ReadColor(const Json& v, Color& out) {
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](const Json& c) { return c.is_number() && c >= 0 && c <= 1; })) {
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), 1};
    return true;
}

bool ReadText(const Json& entry, const char* field, std::string& out) {
    auto it = entry.find(field);
    if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// The field that is missing or wrong, empty when the advert is whole.
std::string ReadAdvert(const Json& entry, HouseAdvert& ad) {
    if (!entry.is_object()) {
        return "the entry (an object)";
    }
    for (auto [field, out] : {std::pair{"name", &ad.name},
                              {"headline", &ad.headline},
                              {"body", &ad.body},
                              {"banner", &ad.banner}}) {
        if (!ReadText(entry, field, *out)) {
            return std::string("\"") + field + "\" (a non-empty text)";
        }
    }
    // A missing key becomes a JSON null, which ReadColor refuses, so missing and malformed colours
    // take the same path.
    if (!ReadColor(entry.value("background", Json()), ad.background)) {
        return "\"background\" ([r, g, b] from 0 to 1)";
    }
    if (!ReadColor(entry.value("accent", Json()), ad.accent)) {
        return "\"accent\" ([r, g, b] from 0 to 1)";
    }
    // Keywords are optional: without the field the list is empty and the advert can be chosen only
    // when Matching falls back to all.
    for (const Json& k : entry.value("keywords", Json::array())) {
        if (!k.is_string()) {
            return "\"keywords\" (texts)";
        }
        ad.keywords.push_back(k.get<std::string>());
    }
    return {};
}

}  // namespace

HouseAdCatalog HouseAdCatalog::Load(const std::filesystem::path& contentDir, Log& log) {
    HouseAdCatalog catalog;
    std::filesystem::path path = contentDir / kFile;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing with exceptions off turns broken text into a discarded value, so an unopened file,
    // bad JSON and a missing list share one report.
    Json doc = Json::parse(text.str(), nullptr, false);
    if (!in || doc.is_discarded() || !doc.is_object() || !doc.contains("adverts") ||
        !doc["adverts"].is_array()) {
        log.Error("house adverts: " + path.string() +
                  " cannot be read or has no \"adverts\" list; no advert can be served");
        return catalog;
    }
    const Json& list = doc["adverts"];
    for (size_t i = 0; i < list.size(); ++i) {
        HouseAdvert ad;
        std::string wrong = ReadAdvert(list[i], ad);
        if (!wrong.empty()) {
            // The index counts entries in the file, not kept adverts: if entry 1 of three is
            // wrong, entry 2 ends up at position 1.
            log.Error("house adverts: " + path.string() + ": advert " + std::to_string(i) + ": " + wrong +
                      " is missing or wrong; the advert is left out");
            continue;
        }
        catalog.adverts_.push_back(std::move(ad));
    }
    return catalog;
}

// Comparison is exact, including case, and an advert matching several keywords is listed once. The
// result is empty only when the catalogue is, which callers rely on when they index into it.
std::vector<size_t> HouseAdCatalog::Matching(const std::vector<std::string>& keywords) const {
    std::vector<size_t> out;
    for (size_t i = 0; i < adverts_.size(); ++i) {
        const auto& own = adverts_[i].keywords;
        if (std::any_of(keywords.begin(), keywords.end(), [&own](const std::string& k) {
                return std::find(own.begin(), own.end(), k) != own.end();
            })) {
            out.push_back(i);
        }
    }
    if (out.empty()) {
        for (size_t i = 0; i < adverts_.size(); ++i) {
            out.push_back(i);
        }
    }
    return out;
}

}  // namespace kestrova
