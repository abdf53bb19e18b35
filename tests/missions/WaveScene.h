#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace kestrova::test {

inline const std::string kSystem = "KarakterHepsi/SistemKontrol";

// A wave level as scene text: three spawn points on each side ("Sag/A".."C" at x 10, "Sol/A".."C"
// at x -10), the start screen "Baslama" with its title, countdown and child "Panel" holding the
// subtitle, the counter, objective and failure labels, the win panel wired to the end screen,
// and `controller` (a component given as JSON) beside the money display and the end screen. The
// soldier template is a bare "dusman" object, which tests remove through the engine.
inline std::string WaveSceneText(Json controller, Json extraObjects = Json::array()) {
    auto side = [](const char* name, int x) {
        Json points = Json::array();
        for (int i = 0; i < 3; ++i) {
            points.push_back(
                {{"name", std::string(1, static_cast<char>('A' + i))}, {"position", {x, 0, 5 * i}}});
        }
        return Json{{"name", name}, {"children", points}};
    };
    auto label = [](const char* name, const char* text = "?") {
        return Json{{"name", name}, {"components", Json::array({{{"type", "Text"}, {"text", text}}})}};
    };
    Json objects = Json::array(
        {side("Sag", 10),
         side("Sol", -10),
         {{"name", "Baslama"},
          {"active", false},
          {"children", Json::array({label("Baslik"),
                                    label("Sure"),
                                    label("Dalga"),
                                    {{"name", "Panel"}, {"children", Json::array({label("AltBaslik")})}}})}},
         label("Sayac"),
         label("Gorev"),
         {{"name", "AltBilgi"}, {"active", false}},
         {{"name", "Basarisiz"},
          {"active", false},
          {"children", Json::array({label("Baslik"), label("Neden")})}},
         {{"name", "Kazandin"}, {"active", false}, {"children", Json::array({label("Toplam")})}}});
    Json component = {{"dusmanObj", {{"template", "missions/TestDusman"}}},
                      {"dusmanYeriSag", {"Sag/A", "Sag/B", "Sag/C"}},
                      {"dusmanYeriSol", {"Sol/A", "Sol/B", "Sol/C"}}};
    component.update(controller);
    objects.push_back(
        {{"name", "KarakterHepsi"},
         {"children", Json::array({{{"name", "SistemKontrol"},
                                    {"components", Json::array({{{"type", "ParaKontrol"}},
                                                                {{"type", "OyunSonu"},
                                                                 {"oyunSonuKazanmaMenu", "Kazandin"},
                                                                 {"kazanlianParaT", "Kazandin/Toplam"}},
                                                                component})}}})}});
    for (Json& object : extraObjects) {
        objects.push_back(std::move(object));
    }
    return Json{{"name", "waves"}, {"objects", objects}}.dump();
}

// The real game on a wave level, with what these tests ask of it.
class WaveGame : public GameHost {
public:
    WaveGame(const std::string& scene, std::string controllerType, uint64_t seed = 1)
        : GameHost(scene, seed), type_(std::move(controllerType)) {}

    Json Field(const std::string& name) { return Get(kSystem + "." + type_ + "." + name); }
    std::string Label(const std::string& path) { return Get(path + ".Text.text").get<std::string>(); }
    bool Shown(const std::string& path) { return Object(path)["activeInHierarchy"].get<bool>(); }

    std::vector<GameObject*> Soldiers() { return GetEngine().FindAllWithTag("dusman"); }
    // Positions of the live soldiers, as "x,z".
    std::multiset<std::string> Places() {
        std::multiset<std::string> places;
        for (GameObject* s : Soldiers()) {
            Vec3 p = s->GetTransform().Position();
            places.insert(std::to_string(static_cast<int>(p.x)) + "," +
                          std::to_string(static_cast<int>(p.z)));
        }
        return places;
    }
    // Removes the soldiers (at the end of the next frame, as a death would) and steps that frame.
    void ClearSoldiers() {
        for (GameObject* s : Soldiers()) {
            GetEngine().Destroy(*s);
        }
        Step(1);
    }
    // Steps until the start screen closes and the wave has come; false if it never does.
    bool RunStartScreen(int maxFrames = 400) {
        return StepUntil(maxFrames, [&] { return !Field("oyun").get<bool>(); });
    }
    // Steps one frame at a time until `done` holds; false when `maxFrames` ran out first.
    template <class Done>
    bool StepUntil(int maxFrames, Done done) {
        for (int i = 0; i < maxFrames; ++i) {
            Step(1);
            if (done()) {
                return true;
            }
        }
        return false;
    }
    // One whole wave: its start screen, its soldiers removed, the two seconds until counting.
    void FightWave() {
        ASSERT_TRUE(RunStartScreen());
        ClearSoldiers();
        Step(130);
    }

private:
    std::string type_;
};

}  // namespace kestrova::test
