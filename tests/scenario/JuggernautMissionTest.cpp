#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

using namespace kestrova;

namespace {

const std::string kPlayer = "KarakterHepsi/Karakter";
const std::string kUi = "KarakterHepsi/KarakterTuslar";
const std::string kWeapon = kPlayer + "/SilahMerkezi.KarakterSilah";
const std::string kWin = "KarakterHepsi/OyunSonuEkrani/KazanmaMenu";
constexpr int kSecond = 60;  // frames

// The juggernaut mission in the real game: four soldiers hold the yard, and once the start screen
// is over the juggernaut comes in from the container stacks.
class JuggernautMission : public ::testing::Test {
protected:
    JuggernautMission() : game("scenes/juggernaut.json") {}
    void SetUp() override {
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("ilkMi", 1);
        game.SetPref("seviye", 4);
        game.SetPref("para", 0);
        game.SetPref("boncukAdeti", 3000);
        game.SetPref("pilAdeti", 3000);
        // The gun reads its counts at set-up: the level anew, as after the menu.
        std::string error;
        ASSERT_TRUE(game.GetEngine().Scenes().LoadNowFromFile("scenes/juggernaut.json", error)) << error;
        game.Step(1);
    }

    bool StepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            game.Step(1);
        }
        return done();
    }
    bool Shown(const std::string& path) { return game.Object(path)["activeInHierarchy"] == true; }
    bool ArriveAt(const std::string& position, int frames = 900) {
        Json last;
        return StepUntil(
            [&] {
                Json now = game.Object(kPlayer)["position"];
                bool still = now == last;
                last = now;
                return still && game.Get(kPlayer + ".Karakter.yerim") == position;
            },
            frames);
    }
    std::vector<std::string> Enemies() {
        std::vector<std::string> paths;
        Json found = game.Ok({{"cmd", "find"}, {"tag", "dusman"}});
        for (const Json& o : found["objects"]) {
            paths.push_back(o["path"].get<std::string>());
        }
        return paths;
    }
    void Press(bool down) { game.Ok({{"cmd", down ? "press" : "release"}, {"path", kUi + "/AtesTusu"}}); }
    // Selects the soldier by a tap on it and holds the fire button for a second.
    void FireAt(const std::string& enemy) {
        game.Ok({{"cmd", "tapObject"}, {"path", enemy + "/Dusman"}});
        game.Step(2);
        if (game.Get(kWeapon + ".dusmanObj") != enemy) {
            game.Step(kSecond / 2);
            return;
        }
        Press(true);
        game.Step(kSecond);
        Press(false);
        game.Step(1);
    }

    test::GameHost game;
};

TEST_F(JuggernautMission, WonByShootingDownTheYardAndTheJuggernaut) {
    // Unhittable, so that the run tests the mission rather than the soldiers' aim.
    game.Set(kPlayer + ".KarakterCan.can", 1000000);

    ASSERT_TRUE(ArriveAt("Yerler/Baslangic"));
    game.Step(30);
    game.Ok({{"cmd", "tapObject"}, {"path", "Yerler/DuvarSag"}});
    ASSERT_TRUE(ArriveAt("Yerler/DuvarSag"));
    EXPECT_EQ(game.Get("GorevEkrani/DusmanSayac/Text.Text.text"), " :4");

    // The juggernaut comes once the start screen is over.
    ASSERT_TRUE(StepUntil([&] { return !Shown("GorevEkrani/Baslama"); }, 6 * kSecond));
    game.Step(2);
    ASSERT_EQ(Enemies().size(), 5u);
    EXPECT_EQ(game.Get("GorevEkrani/DusmanSayac/Text.Text.text"), " :5");

    // Fire at each soldier in turn; when nothing more is hit from a position (a wall in the way),
    // go to the next one, as a player would.
    const std::vector<std::string> positions = {"Yerler/DuvarSol", "Yerler/KonteynerSag",
                                                "Yerler/SagKonteynerSol", "Yerler/DuvarSag"};
    size_t next = 0;
    float lastHealth = -1;
    int idle = 0;
    for (int round = 0; round < 240 && !Enemies().empty(); ++round) {
        std::vector<std::string> enemies = Enemies();
        FireAt(enemies[static_cast<size_t>(round) % enemies.size()]);
        float health = 0;
        for (const std::string& enemy : Enemies()) {
            health += game.Get(enemy + ".DusmanCan.dusmanCan").get<float>();
        }
        idle = health == lastHealth ? idle + 1 : 0;
        lastHealth = health;
        if (idle >= 4) {
            game.Ok({{"cmd", "tapObject"}, {"path", positions[next]}});
            ArriveAt(positions[next]);
            next = (next + 1) % positions.size();
            idle = 0;
        }
    }
    int kills = game.Pref("killSayi");
    ASSERT_TRUE(Enemies().empty()) << kills << " down";
    EXPECT_EQ(kills, 5);
    ASSERT_TRUE(StepUntil([&] { return Shown(kWin); }, 4 * kSecond));
    EXPECT_EQ(game.Pref("seviye"), 5);
    int timeMoney = game.Get("KarakterHepsi/SistemKontrol.OyunSonu.surePara").get<int>();
    EXPECT_EQ(game.Get(kWin + "/Panel/KazanilanPara.Text.text"), std::to_string(2000 + 25 + timeMoney))
        << "2000 shown with the kill and time money";
    EXPECT_EQ(game.Pref("para"), 5 * 20 + 25 + timeMoney + 3000) << "and 3000 paid at once";
}

}  // namespace
