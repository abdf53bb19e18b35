#pragma once

// The skirmish yard with a crowd of smart soldiers on a grid over it, in front of the player's
// cover line and facing his first position: the scene of the benchmarks that measure soldiers
// at scale (their logic, their drawing).

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Json.h"

namespace kestrova::bench {

// The player's first position in the yard, which the crowd faces.
constexpr float kPlayerX = 0;
constexpr float kPlayerZ = -9;

// Soldier i of n on the grid, named `prefix` + i, with `fields` as its template overrides.
inline Json CrowdSoldier(int i, int n, const std::string& prefix, const Json& fields) {
    constexpr float kPi = 3.14159265f;
    int columns = 1;
    while (static_cast<float>(columns * columns) * 0.9f < static_cast<float>(n)) {
        ++columns;
    }
    int rows = (n + columns - 1) / columns;
    float x = -27 + 54 * (static_cast<float>(i % columns) + 0.5f) / static_cast<float>(columns);
    float z = -2 + 49 * (static_cast<float>(i / columns) + 0.5f) / static_cast<float>(std::max(rows, 1));
    float yaw = std::atan2(kPlayerX - x, kPlayerZ - z) * 180 / kPi;
    return {{"template", "enemies/ZekiAsker"},
            {"name", prefix + std::to_string(i)},
            {"position", {x, 0, z}},
            {"rotation", {0, yaw, 0}},
            {"fields", fields}};
}

// The yard's scene text with the crowd added beside its own soldiers, or in their place.
inline std::string CrowdYard(const std::filesystem::path& sourceDir, int soldiers, const std::string& prefix,
                             const Json& fields, bool replaceYardSoldiers) {
    std::ifstream in(sourceDir / "content/scenes/skirmish.json");
    Json scene = Json::parse(in);
    Json crowd = Json::array();
    for (int i = 0; i < soldiers; ++i) {
        crowd.push_back(CrowdSoldier(i, soldiers, prefix, fields));
    }
    if (!replaceYardSoldiers) {
        scene["objects"].push_back({{"name", "Kalabalik"}, {"children", crowd}});
        return scene.dump();
    }
    for (Json& object : scene["objects"]) {
        if (object.value("name", "") == "Dusmanlar") {
            object["children"] = crowd;
        }
    }
    return scene.dump();
}

}  // namespace kestrova::bench
