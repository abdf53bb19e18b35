#pragma once

#include <string>
#include <utility>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace kestrova::test {

// A small mission level for the controllers: a floor with a navigation mesh, the player kit with
// its start position "Yerler/Baslangic", a canvas "Ekran" with the mission's labels and panels,
// and the squads, soldiers and spawn points a test adds. The controller goes on
// "KarakterHepsi/SistemKontrol", beside the real end screen and money display.
//
//   Ekran/Sayac            enemy counter          Ekran/Gorev/Bilgi   objective line
//   Ekran/Baslama          start screen (hidden)  .../Baslik, Sure, Panel/AltBilgi
//   Ekran/OyunSonuMenu     failure panel          .../Baslik, Aciklama
class SquadScene {
public:
    SquadScene() {
        objects_.push_back(
            {{"name", "Alan"},
             {"components", Json::array({{{"type", "NavMeshSource"}}})},
             {"children", Json::array({{{"name", "Taban"},
                                        {"position", {0, -0.5, 0}},
                                        {"components", Json::array({{{"type", "BoxCollider"},
                                                                     {"size", {80, 1, 80}},
                                                                     {"isStatic", true}}})}}})}});
        objects_.push_back(
            {{"name", "Yerler"}, {"children", Json::array({Position("Baslangic", {0, 0.6, -9})})}});
        objects_.push_back(Screen());
    }

    // A position from the kit's middle-position template, facing the enemies (+z).
    static Json Position(const std::string& name, Json position) {
        return {{"template", "yer/Orta"},
                {"name", name},
                {"position", std::move(position)},
                {"rotation", {0, 180, 0}}};
    }

    // A soldier tagged "dusman" with its eye point "Dusman" and a drawn view cone; `parent` is the
    // path of the object it is placed under.
    static Json Soldier(const std::string& name, Json position, const std::string& parent = "") {
        Json cone = {{"name", "Koni"},
                     {"components", Json::array({{{"type", "MeshRenderer"}, {"material", "view_cone"}}})}};
        return {{"name", name},
                {"tag", "dusman"},
                {"position", std::move(position)},
                {"components", Json::array({{{"type", "FieldOfView"},
                                             {"viewRadius", 10},
                                             {"viewAngle", 90},
                                             {"meshResolution", 0.2},
                                             {"edgeResolveIterations", 2},
                                             {"edgeDstThreshold", 0.5},
                                             {"viewMeshFilter", (parent.empty() ? "" : parent + "/") + name +
                                                                    "/Dusman/Koni"}}})},
                {"children",
                 Json::array(
                     {{{"name", "Dusman"}, {"position", {0, 1.6, 0}}, {"children", Json::array({cone})}}})}};
    }

    SquadScene& Add(Json object) {
        objects_.push_back(std::move(object));
        return *this;
    }

    // The scene with `controller` (a component's JSON) on the kit's system object.
    std::string Text(Json controller) const {
        Json objects = objects_;
        objects.push_back(
            {{"template", "KarakterHepsi"},
             {"name", "KarakterHepsi"},
             {"position", {0, 0, -14}},
             {"extend", {{"SistemKontrol", {{"components", Json::array({std::move(controller)})}}}}},
             {"fields", {{"Karakter.Karakter.baslangicSiper", "Yerler/Baslangic"}}}});
        return Json{{"name", "missionTest"}, {"objects", std::move(objects)}}.dump();
    }

private:
    static Json Label(const std::string& name, const std::string& text = "") {
        return {
            {"name", name},
            {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Text"}, {"text", text}}})}};
    }
    static Json Panel(const std::string& name, Json children, bool active = true) {
        return {{"name", name},
                {"active", active},
                {"components", Json::array({{{"type", "RectTransform"}}})},
                {"children", std::move(children)}};
    }
    static Json Screen() {
        return {{"name", "Ekran"},
                {"components", Json::array({{{"type", "Canvas"}}})},
                {"children",
                 Json::array({Label("Sayac"), Panel("Gorev", Json::array({Label("Bilgi", "sahne")}), false),
                              Panel("Baslama",
                                    Json::array({Label("Baslik", "sahne"), Label("Sure", "sahne"),
                                                 Panel("Panel", Json::array({Label("AltBilgi", "sahne")}))}),
                                    false),
                              Panel("OyunSonuMenu", Json::array({Label("Baslik"), Label("Aciklama")}))})}};
    }

    Json objects_ = Json::array();
};

inline const std::string kController = "KarakterHepsi/SistemKontrol.";
inline const std::string kWinTotal = "KarakterHepsi/OyunSonuEkrani/KazanmaMenu/Panel/KazanilanPara";
inline const std::string kWinPanel = "KarakterHepsi/OyunSonuEkrani/KazanmaMenu";

// Removes an object as a kill does: it is still counted in this frame and gone from the next.
inline void Remove(GameHost& game, const std::string& path) {
    GameObject* object = game.GetEngine().Find(path);
    ASSERT_NE(object, nullptr) << path;
    game.GetEngine().Destroy(*object);
}

inline bool Shown(GameHost& game, const std::string& path) {
    return game.Object(path)["activeInHierarchy"] == true;
}

inline std::string Label(GameHost& game, const std::string& path) {
    return game.Get(path + ".Text.text").get<std::string>();
}

}  // namespace kestrova::test
