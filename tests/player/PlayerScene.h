#pragma once

#include <stdexcept>
#include <string>

#include "platform/core/Json.h"

namespace kestrova::test {

// A small level for the player's components: a floor with a navigation mesh, the player object
// "Karakter" (the soldier rig as "karakterModel"), the follow object "Kamera" with a collision
// probe, a main camera, touch fields on a canvas (both in the top band of the screen, over the
// sky, so that the finger lifted after a drag hits no position) and these positions:
//
//   Sag1 (0, 1, 0) right     Sol1 (3, 1, 3) left      Orta1 (-4, 1, 4) middle
//   Ara (0, 1, 8) right      Uzak (0, 1, 16) right    Sniper1 (-8, 1, 12) sniper
//
// Sag1 and Sol1 are neighbours (Sag1's right is Sol1, Sol1's left is Sag1) and adjacent to each
// other; the walk from Sag1 to Uzak passes through Ara. The player starts at (0, 0, -6) and walks
// to `baslangicSiper` (Sag1 unless changed). Tests edit the JSON before starting the host.
namespace player_scene {

inline Json Vec(float x, float y, float z) {
    return Json::array({x, y, z});
}

inline Json Marker(const char* name, Json position = Vec(0, 1.5f, 0)) {
    return {{"name", name}, {"position", std::move(position)}};
}

inline Json Position(const std::string& name, Json position, const std::string& kind,
                     Json extra = Json::object()) {
    Json info = {
        {"type", "YerBilgi"}, {"yerTipii", kind}, {"kameraOdak", name + "/Odak"}, {"ok1", name + "/ok1"}};
    info.update(extra);
    return {{"name", name},
            {"tag", "git"},
            {"position", std::move(position)},
            {"components",
             Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(2, 2, 2)}}, info})},
            {"children", Json::array({Marker("Odak"), Marker("ok1")})}};
}

inline Json TouchArea(const char* name, float left, float right) {
    return {{"name", name},
            {"components", Json::array({{{"type", "RectTransform"},
                                         {"anchorMin", Json::array({left, 0.8})},
                                         {"anchorMax", Json::array({right, 1.0})},
                                         {"sizeDelta", Json::array({0, 0})}},
                                        {{"type", "Image"}, {"raycastTarget", true}},
                                        {{"type", "TouchField"}}})}};
}

inline Json Player() {
    Json karakter = {{"type", "Karakter"},
                     {"baslangicSiper", "Sag1"},
                     {"joystik", "Canvas/Durus"},
                     {"fixedJoystick", "Canvas/Durus"},
                     {"SilahObjesi", "Karakter/Silah"},
                     {"silahDurmaPoz", Vec(10, 20, 0)},
                     {"silahYurumePoz", Vec(0, 90, 0)}};
    Json control = {{"type", "CameraControl"},
                    {"fixedJoystick", "Canvas/KameraAlani"},
                    {"follow", "Kamera"},
                    {"SniperKamera", "Kamera/SniperKamera"},
                    {"atesSol", "Karakter/AtesSol"},
                    {"atesSag", "Karakter/AtesSag"}};
    Json proximity = {
        {"name", "Yakin"},
        {"layer", 2},
        {"components", Json::array({{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 3}},
                                    {{"type", "KarakterColliderAcKapa"}}})}};
    return {{"name", "Karakter"},
            {"layer", 2},
            {"position", Vec(0, 0, -6)},
            {"components",
             Json::array(
                 {karakter,
                  {{"type", "CapsuleCollider"}, {"radius", 0.5}, {"height", 4}, {"center", Vec(0, 1.9f, 0)}},
                  {{"type", "RigidBody"}, {"isKinematic", true}, {"useGravity", false}},
                  {{"type", "NavMeshAgent"}, {"radius", 0.5}, {"height", 2}},
                  control})},
            {"children", Json::array({{{"template", "Soldier"}, {"name", "karakterModel"}},
                                      Marker("KarkakterIzle", Vec(0, 1.6f, 0)),
                                      Marker("KarakterOn", Vec(0, 1.5f, 2)),
                                      Marker("KarakterArka", Vec(0, 1.5f, -2)),
                                      Marker("Silah"),
                                      Marker("AtesSol", Vec(-1.5f, 0, -1)),
                                      Marker("AtesSag", Vec(1.5f, 0, -1)),
                                      proximity})}};
}

inline Json Middle() {
    Json orta = Position("Orta1", Vec(-4, 1, 4), "orta");
    orta["children"].push_back(Marker("KameraOdagiSol", Vec(-1, 1.5f, 0)));
    orta["children"].push_back(Marker("KameraOdagiSag", Vec(1, 1.5f, 0)));
    return orta;
}

inline Json Sniper() {
    Json sniper = Position("Sniper1", Vec(-8, 1, 12), "sag", {{"sniper", true}});
    sniper["children"][0]["rotation"] = Vec(0, 90, 0);
    sniper["children"].push_back(Marker("DÜRBÜN"));
    return sniper;
}

}  // namespace player_scene

inline Json PlayerSceneJson() {
    using namespace player_scene;
    Json floor = {
        {"name", "Zemin"},
        {"tag", "yer"},
        {"components", Json::array({{{"type", "NavMeshSource"}}})},
        {"children", Json::array({{{"name", "Taban"},
                                   {"position", Vec(0, -0.5f, 0)},
                                   {"components",
                                    Json::array({{{"type", "BoxCollider"}, {"size", Vec(40, 1, 40)}}})}}})}};
    Json kamera = {
        {"name", "Kamera"},
        {"position", Vec(0, 1.6f, -6)},
        {"components", Json::array({{{"type", "Follow"}, {"camMerkezi", "Karakter/KarkakterIzle"}}})},
        {"children",
         Json::array({Marker("SniperKamera", Vec(0, 0, 0)),
                      {{"name", "Prob"},
                       {"position", Vec(0, 4, -5)},
                       {"components", Json::array({{{"type", "CameraCollision"}, {"cam", "Karakter"}}})}}})}};
    Json camera = {
        {"name", "Main Camera"},
        {"position", Vec(0, 12, -14)},
        {"rotation", Vec(40, 0, 0)},
        {"components", Json::array({{{"type", "Camera"}, {"isMain", true}, {"fieldOfView", 70}}})}};
    Json canvas = {
        {"name", "Canvas"},
        {"components",
         Json::array({{{"type", "Canvas"}, {"referenceResolution", Json::array({1280, 720})}}})},
        {"children", Json::array({TouchArea("Durus", 0, 0.3f), TouchArea("KameraAlani", 0.7f, 1)})}};
    Json sag = Position("Sag1", Vec(0, 1, 0), "sag", {{"sagindaKi", "Sol1"}, {"yanindaki", "Sol1"}});
    Json sol = Position("Sol1", Vec(3, 1, 3), "sol", {{"solundaKi", "Sag1"}, {"yanindaki", "Sag1"}});
    return {{"name", "player-fixture"},
            {"objects",
             Json::array({floor, Player(), kamera, camera, canvas, sag, sol, Middle(), Sniper(),
                          Position("Ara", Vec(0, 1, 8), "sag"), Position("Uzak", Vec(0, 1, 16), "sag")})}};
}

// The object of `scene` named `name` at the top level (to edit a fixture before it starts).
inline Json& SceneObject(Json& scene, const std::string& name) {
    for (Json& object : scene["objects"]) {
        if (object["name"] == name) {
            return object;
        }
    }
    throw std::runtime_error("fixture has no object " + name);
}

// The component of type `type` on `object`.
inline Json& SceneComponent(Json& object, const std::string& type) {
    for (Json& component : object["components"]) {
        if (component["type"] == type) {
            return component;
        }
    }
    throw std::runtime_error("fixture object has no component " + type);
}

}  // namespace kestrova::test
