/*
 * Plays the juggernaut mission in a small scene built from text, from the start screen through the
 * spawn to victory or failure. `Mission` sets the stored keys before the first frame, and the
 * tests then step frames and read labels, panels and keys. Three times follow one another: the
 * start screen closes after 5 s, counting is armed 4 s later, and victory comes 3 s after the last
 * enemy is found gone. The frame counts stop shortly before or after these limits.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace kestrova::test {
namespace {

// The controller beside the money display and the end screen on "SistemKontrol", its labels and
// panels, three spawn points, one soldier placed in the level, and the player's health. The
// practice dummy stands in for the juggernaut: the controller only copies and counts it.
const char* const kScene = R"({"name": "juggernoat", "objects": [
  {"name": "Karakter", "tag": "Player", "components": [{"type": "KarakterCan", "can": 10}]},
  {"name": "Dogma", "children": [
    {"name": "N0", "position": [-5, 0, 20]}, {"name": "N1", "position": [5, 0, 20]},
    {"name": "N2", "position": [0, 0, 40]}]},
  {"name": "Asker", "tag": "dusman", "position": [0, 0, 10]},
  {"name": "Ekran", "children": [
    {"name": "Baslama", "active": false, "children": [
      {"name": "Baslik", "components": [{"type": "Text", "text": "?"}]},
      {"name": "AltBaslik", "components": [{"type": "Text", "text": "?"}]},
      {"name": "Sure", "components": [{"type": "Text", "text": "?"}]}]},
    {"name": "Bilgi", "active": false, "children": [
      {"name": "Satir", "components": [{"type": "Text", "text": "?"}]}]},
    {"name": "Sayac", "components": [{"type": "Text", "text": "?"}]},
    {"name": "Basarisiz", "active": false, "children": [
      {"name": "Baslik", "components": [{"type": "Text", "text": "?"}]},
      {"name": "Neden", "components": [{"type": "Text", "text": "?"}]}]},
    {"name": "Kazanma", "active": false, "children": [
      {"name": "Toplam", "components": [{"type": "Text", "text": "?"}]}]}]},
  {"name": "KarakterHepsi", "children": [
    {"name": "SistemKontrol", "components": [
      {"type": "ParaKontrol"},
      {"type": "OyunSonu", "oyunSonuKazanmaMenu": "Ekran/Kazanma", "kazanlianParaT": "Ekran/Kazanma/Toplam"},
      {"type": "Juggernoat",
       "dogmaYeri": ["Dogma/N0", "Dogma/N1", "Dogma/N2"],
       "dusmanObj": {"template": "Manken"},
       "baslama": "Ekran/Baslama", "bilgiT": "Ekran/Baslama/Baslik", "bilgiTT": "Ekran/Baslama/AltBaslik",
       "sureT": "Ekran/Baslama/Sure", "bilgiTTx": "Ekran/Bilgi", "grvBilgiTxt": "Ekran/Bilgi/Satir",
       "dusmanSayiT": "Ekran/Sayac", "oyunSonuMenu": "Ekran/Basarisiz",
       "oyunSonuBilgi": "Ekran/Basarisiz/Baslik", "oyunSonuAltBilgi": "Ekran/Basarisiz/Neden"}]}]}
]})";

// Ends in a dot so that a field or method name can be added directly.
const std::string kController = "KarakterHepsi/SistemKontrol.Juggernoat.";
constexpr int kSecond = 60;  // frames

class Mission : public GameHost {
public:
    explicit Mission(int dil = 0, uint64_t seed = 1) : GameHost(kScene, seed) {
        // EXPECT and not ASSERT, because an ASSERT returns from its function with a value
        // expression and cannot be used in a constructor.
        EXPECT_TRUE(Started()) << StartError();
        // Marks an installation past its first run, so the 100 stored next is the start for the
        // sums below, with no first-run grant on top.
        SetPref("ilkMi", 1);
        SetPref("para", 100);
        SetPref("seviye", 3);
        SetPref("dil", dil);
    }
    std::string Label(const std::string& path) { return Get(path + ".Text.text").get<std::string>(); }
    bool Shown(const std::string& path) { return Object(path)["activeInHierarchy"].get<bool>(); }
    bool Armed() { return Get(kController + "basladimi").get<bool>(); }
    bool Won() { return Shown("Ekran/Kazanma"); }
    // Frames until the start screen closes.
    int CloseStartScreen() {
        // A frame is stepped before each look, because the panel is inactive in the scene until
        // the controller has started. Seven seconds are more than the 5 s countdown needs; -1
        // means it never closed.
        for (int frames = 1; frames <= 7 * kSecond; ++frames) {
            Step(1);
            if (!Shown("Ekran/Baslama")) {
                return frames;
            }
        }
        return -1;
    }
    // The soldier placed in the level carries the same tag as the spawned enemies, so both are
    // found.
    std::vector<GameObject*> Enemies() { return GetEngine().FindAllWithTag("dusman"); }
    void KillAll() {
        // `Enemies` returns its own list, so destroying objects does not disturb the loop.
        for (GameObject* enemy : Enemies()) {
            GetEngine().Destroy(*enemy);
        }
    }
};

TEST(Juggernoat, StartScreenCountsDownInTheLanguageThenTheJuggernautComes) {
    struct Case {
        int dil;
        const char* subtitle;
        const char* objective;
    };
    // A language other than the two leaves the scene's texts.
    for (const Case& c : {Case{0, "Juhgernoat'ı indir.", "Juhgernoat'ı düşür."},
                          Case{1, "Kill the Juhgernoat!.", "Kill the Juhgernoat."}, Case{4, "?", "?"}}) {
        SCOPED_TRACE(c.dil);
        Mission game(c.dil);
        // The first frame opens the panels and fills the labels, which hold "?" in the scene; with
        // language 4 that "?" has to survive.
        game.Step(1);
        EXPECT_TRUE(game.Shown("Ekran/Baslama"));
        EXPECT_TRUE(game.Shown("Ekran/Bilgi"));
        EXPECT_EQ(game.Label("Ekran/Baslama/Baslik"), c.dil == 4 ? "?" : "JUHGERNOAT!");
        EXPECT_EQ(game.Label("Ekran/Baslama/AltBaslik"), c.subtitle);
        EXPECT_EQ(game.Label("Ekran/Bilgi/Satir"), c.objective);
        EXPECT_EQ(game.Label("Ekran/Baslama/Sure"), "5");
        EXPECT_EQ(game.Label("Ekran/Sayac"), " :1") << "the soldier placed in the level counts";

        int frames = game.CloseStartScreen();
        // About 300 frames; the tolerance of 2 covers the frame already stepped above and rounding
        // in the clock.
        EXPECT_NEAR(frames, 5 * kSecond, 2);
        EXPECT_EQ(game.Get(kController + "baslamaSure"), 6.0);
        game.Step(1);
        // The placed soldier plus the one enemy spawned when the start screen closed.
        EXPECT_EQ(game.Label("Ekran/Sayac"), " :2");
        EXPECT_EQ(game.Label("Ekran/Bilgi/Satir"), c.objective) << "the objective stays";
        EXPECT_FALSE(game.Shown("Ekran/Baslama"));
    }
}

TEST(Juggernoat, WavesUseEverySpawnPointButTheLastWithNoRotation) {
    Mission game;
    game.Step(1);
    // Called while the start screen is still up, so the enemies found next, apart from `Asker`,
    // come from this wave alone.
    game.Call(kController + "DalgaGetir", {30});
    std::set<float> xs;
    for (GameObject* enemy : game.Enemies()) {
        if (enemy->Name() == "Asker") {
            continue;
        }
        Vec3 at = enemy->GetTransform().Position();
        // The first two points lie at z 20 and the last at z 40, so z alone tells whether the last
        // was used.
        EXPECT_EQ(at.z, 20) << "never the last point";
        xs.insert(at.x);
        Vec3 euler = enemy->GetTransform().EulerAngles();
        EXPECT_EQ(euler.y, 0);
    }
    // Thirty enemies have to reach both remaining points, x -5 and 5.
    EXPECT_EQ(xs, (std::set<float>{-5, 5}));
}

TEST(Juggernoat, WonThreeSecondsAfterTheLastEnemyPayingTheRewardOnce) {
    Mission game;
    ASSERT_GT(game.CloseStartScreen(), 0);
    // 242 frames, just past the 4 s after which counting is armed.
    game.Step(4 * kSecond + 2);
    ASSERT_TRUE(game.Armed());
    // The juggernaut down, the placed soldier still standing: no victory.
    for (GameObject* enemy : game.Enemies()) {
        if (enemy->Name() != "Asker") {
            game.GetEngine().Destroy(*enemy);
        }
    }
    // Longer than the 3 s wait, so a victory that ignored the soldier would show here.
    game.Step(5 * kSecond);
    EXPECT_FALSE(game.Won());
    game.KillAll();
    // 174 frames after the last kill is just short of the 180 of the wait; the 8 after it make
    // 182.
    game.Step(3 * kSecond - 6);
    EXPECT_FALSE(game.Won());
    game.Step(8);
    ASSERT_TRUE(game.Won());
    // The time bonus depends on how long the mission ran, so it is read from the end screen and
    // not written as a number.
    int timeMoney = game.Get("KarakterHepsi/SistemKontrol.OyunSonu.surePara").get<int>();
    EXPECT_EQ(game.Label("Ekran/Kazanma/Toplam"), std::to_string(2000 + timeMoney)) << "2000 shown";
    EXPECT_EQ(game.Pref("para"), 100 + 3000 + timeMoney) << "3000 paid at once";
    EXPECT_EQ(game.Pref("seviye"), 4);

    // A second victory wait is started by hand, and 4 s outlast its 3 s: neither money nor level
    // may change again.
    game.Call(kController + "kazanmaBekleme");
    game.Step(4 * kSecond);
    EXPECT_EQ(game.Pref("para"), 100 + 3000 + timeMoney);
    EXPECT_EQ(game.Pref("seviye"), 4);
}

TEST(Juggernoat, EverythingKilledBeforeCountingIsArmedStillWinsOnceArmed) {
    Mission game;
    ASSERT_GT(game.CloseStartScreen(), 0);
    // Gives the spawned enemy its frame to appear, so that it is killed along with the soldier.
    game.Step(1);
    game.KillAll();
    game.Step(kSecond);
    // Now 1 + 60 + 180 = 241 frames after the start screen closed: counting has just been armed,
    // with no enemy left.
    game.Step(3 * kSecond);
    EXPECT_FALSE(game.Won());
    // Armed 4 s after the start screen closed, won 3 s after that.
    game.Step(3 * kSecond - 10);
    // Frame 411, before the expected 240 + 180 = 420; the next 12 frames reach 423.
    EXPECT_FALSE(game.Won());
    game.Step(12);
    EXPECT_TRUE(game.Won());
}

TEST(Juggernoat, AnEnemyComingDuringTheWaitDoesNotStopTheVictory) {
    Mission game;
    ASSERT_GT(game.CloseStartScreen(), 0);
    game.Step(4 * kSecond + 2);
    game.KillAll();
    game.Step(kSecond);
    // One second into the wait a new enemy appears; the remaining 122 frames bring the wait to
    // 182, past its 180.
    game.Call(kController + "DalgaGetir", {1});
    game.Step(2 * kSecond + 2);
    EXPECT_TRUE(game.Won());
    // The newcomer is counted and still alive, so the victory did not depend on its being gone.
    EXPECT_EQ(game.Label("Ekran/Sayac"), " :1");
}

TEST(Juggernoat, NoVictoryOverThePlayerShotDownDuringTheWait) {
    Mission game;
    ASSERT_GT(game.CloseStartScreen(), 0);
    game.Step(4 * kSecond + 2);
    game.KillAll();
    game.Step(kSecond);
    // 20 damage against the 10 health given in the scene, one second into the wait; the 3 s that
    // follow run past the moment victory would have come.
    game.Call("Karakter.KarakterCan.Hasar", {20});
    game.Step(3 * kSecond);
    EXPECT_FALSE(game.Won());
    // The stored money and level are still the constructor's, so nothing was paid behind a closed
    // panel.
    EXPECT_EQ(game.Pref("para"), 100);
    EXPECT_EQ(game.Pref("seviye"), 3);
}

TEST(Juggernoat, FailurePanelTextsAreTurkishInBothLanguages) {
    struct Case {
        int a;
        bool shown;
        const char* reason;
    };
    for (const Case& c : {Case{0, true, "Düşman alarma geçti, rehine öldü."}, Case{1, true, "Vuruldun."},
                          Case{3, false, "?"}}) {
        SCOPED_TRACE(c.a);
        // Language 1, in which the start screen is English, while the failure texts stay Turkish.
        Mission game(1);
        game.Step(1);
        game.Call(kController + "OyunuBitir", {c.a});
        // A reason of 3 opens no panel and leaves the scene's "?" in both labels.
        EXPECT_EQ(game.Shown("Ekran/Basarisiz"), c.shown);
        EXPECT_EQ(game.Label("Ekran/Basarisiz/Baslik"), c.shown ? "Görev Başarısız." : "?");
        EXPECT_EQ(game.Label("Ekran/Basarisiz/Neden"), c.reason);
        EXPECT_FALSE(game.Won());
    }
}

}  // namespace
}  // namespace kestrova::test
