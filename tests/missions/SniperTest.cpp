/*
 * Plays the three-stage sniper mission: reach the shooting place, hit the target through the
 * scope, then escape. kScene holds the complete level as text, and Mission wraps a GameHost on it
 * with stored preferences and shortcuts that start the sniper view, remove targets, move the
 * player and raise an alarm. Stage 2 gives way to stage 3 a second after the target is gone, so
 * tests that need the escape go through ReachStageThree first. Checks read stage flags, labels and
 * object visibility, mostly after stepping frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace kestrova::test {

namespace {

// The controller on "SistemKontrol" with the end screen, the player (agent, character, camera
// control, health) and its model, the main, sniper and target cameras, the two button groups, the
// scope overlay, the position group, the target, a soldier that can be alarmed, the position the
// player is sent to after the shot and the escape point.
const char* const kScene = R"({"name": "sniper", "objects": [
  {"name": "Zemin", "components": [{"type": "NavMeshSource"}], "children": [
     {"name": "Taban", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]}]},
  {"name": "Hedef", "tag": "dusman", "position": [0, 0, 30]},
  {"name": "Asker", "tag": "dusman", "position": [10, 0, 30], "components": [
     {"type": "NavMeshAgent", "speed": 2},
     {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "Animator", "controller": "Soldier"},
     {"type": "DusmanAI", "yerdeMi": 1}],
   "children": [{"name": "Dusman", "position": [0, 1.6, 0]}]},
  {"name": "HedefKamera", "position": [0, 3, 25], "components": [{"type": "Camera", "isMain": false, "depth": 2}]},
  {"name": "Yerler", "children": [{"name": "Atis"}]},
  {"name": "Sonra", "position": [6, 0, 0]},
  {"name": "Kacis", "position": [-10, 0, 0]},
  {"name": "Tuslar"},
  {"name": "SniperTuslar", "active": false},
  {"name": "Durbun", "active": false},
  {"name": "Ekran", "children": [
    {"name": "Baslama", "active": false, "children": [
      {"name": "Baslik", "components": [{"type": "Text", "text": "?"}]},
      {"name": "AltBaslik", "components": [{"type": "Text", "text": "?"}]},
      {"name": "Sure", "components": [{"type": "Text", "text": "?"}]}]},
    {"name": "Satir", "components": [{"type": "Text", "text": "?"}]},
    {"name": "Sayac", "components": [{"type": "Text", "text": "?"}]},
    {"name": "Basarisiz", "active": false, "children": [
      {"name": "Baslik", "components": [{"type": "Text", "text": "?"}]},
      {"name": "Neden", "components": [{"type": "Text", "text": "?"}]}]},
    {"name": "Kazanma", "active": false, "children": [
      {"name": "Toplam", "components": [{"type": "Text", "text": "?"}]}]}]},
  {"name": "KarakterHepsi", "children": [
    {"name": "Karakter", "tag": "Player", "components": [
       {"type": "NavMeshAgent", "speed": 7, "acceleration": 50},
       {"type": "AudioSource", "playOnAwake": false},
       {"type": "Karakter"},
       {"type": "CameraControl", "follow": "KarakterHepsi/Kamera", "SniperKamera": "KarakterHepsi/Kamera/SniperKamera"},
       {"type": "KarakterCan", "can": 10}],
     "children": [{"name": "Model"}]},
    {"name": "Kamera", "position": [0, 1, 0], "children": [
       {"name": "SniperKamera", "components": [{"type": "Camera", "enabled": false, "isMain": false, "fieldOfView": 50}]}]},
    {"name": "AnaKamera", "position": [0, 3, -6], "components": [{"type": "Camera", "isMain": true, "fieldOfView": 55}]},
    {"name": "SistemKontrol", "components": [
      {"type": "ParaKontrol"},
      {"type": "OyunSonu", "oyunSonuKazanmaMenu": "Ekran/Kazanma", "kazanlianParaT": "Ekran/Kazanma/Toplam"},
      {"type": "Sniper",
       "karakter": "KarakterHepsi/Karakter/Model", "karakterTuslar": "Tuslar", "sniperTuslar": "SniperTuslar",
       "colliderler": "Yerler", "SniperKamera": "KarakterHepsi/Kamera/SniperKamera", "SniperZoom": "Durbun",
       "hedefDusman": "Hedef", "hedefDusmanKamera": "HedefKamera", "Asama2Obje": "Sonra", "Asama3Obje": "Kacis",
       "baslama": "Ekran/Baslama", "baslamaBilgiT": "Ekran/Baslama/Baslik",
       "baslamaAltBilgiT": "Ekran/Baslama/AltBaslik", "sureT": "Ekran/Baslama/Sure", "bilgiTT": "Ekran/Satir",
       "dusmanSayiT": "Ekran/Sayac", "oyunSonuMenu": "Ekran/Basarisiz", "bilgiT": "Ekran/Basarisiz/Baslik",
       "altbilgiT": "Ekran/Basarisiz/Neden"}]}]}
]})";

const std::string kController = "KarakterHepsi/SistemKontrol.Sniper.";
const std::string kModel = "KarakterHepsi/Karakter/Model";
constexpr int kSecond = 60;  // frames

class Mission : public GameHost {
public:
    explicit Mission(int dil = 0) : GameHost(kScene) {
        EXPECT_TRUE(Started()) << StartError();
        // Stored before the tests take their first step. Money 100 and level 1 are the baselines
        // behind later checks, such as level 2 after a win and 100 plus the time bonus.
        SetPref("ilkMi", 1);
        SetPref("para", 100);
        SetPref("seviye", 1);
        SetPref("dil", dil);
    }
    std::string Label(const std::string& path) { return Get(path + ".Text.text").get<std::string>(); }
    bool Shown(const std::string& path) { return Object(path)["activeInHierarchy"].get<bool>(); }
    bool Stage(int n) { return Get(kController + "asama" + std::to_string(n)).get<bool>(); }
    bool Won() { return Shown("Ekran/Kazanma"); }
    // The result of Find is dereferenced at once, so the named object must still exist; the same
    // one cannot be killed twice.
    void Kill(const std::string& name) { GetEngine().Destroy(*GetEngine().Find(name)); }
    void StartSniperView() { Call(kController + "SniperBaslat"); }
    // The target down and the view back to normal a second later: stage 3.
    void ReachStageThree() {
        // The view has to start first: one step puts the mission in stage 2, and the target's
        // removal then ends that stage.
        StartSniperView();
        Step(1);
        Kill("Hedef");
        Step(kSecond + 3);
    }
    void MovePlayerTo(float x) { Set("KarakterHepsi/Karakter.position", Json::array({x, 0, 0})); }
    // Raises the alarm through the soldier's own component instead of calling the mission, so the
    // tests cover the way from soldier to failure panel.
    void Alarm(const std::string& soldier) {
        Set(soldier + ".DusmanAI.oluFarketme", -1);
        Call(soldier + ".DusmanAI.DusmaniGor");
    }
};

TEST(Sniper, StartScreenAndTargetCameraInTheLanguage) {
    struct Case {
        int dil;
        const char* title;
        const char* subtitle;
        const char* line;
    };
    // Language 3 has no texts of its own, so the question marks placed in the scene stay.
    for (const Case& c :
         {Case{0, "Sniper!", "Hedefi vur ve bölgeden uzaklaş.", "Atış yerine ulaş."},
          Case{1, "Sniper!", "Hit the target and run away from the area.", "Go to the shooting place."},
          Case{3, "?", "?", "?"}}) {
        SCOPED_TRACE(c.dil);
        Mission game(c.dil);
        game.Step(6);
        EXPECT_TRUE(game.Shown("HedefKamera")) << "the target camera runs at first";
        EXPECT_TRUE(game.Shown("Ekran/Baslama"));
        EXPECT_EQ(game.Label("Ekran/Baslama/Baslik"), c.title);
        EXPECT_EQ(game.Label("Ekran/Baslama/AltBaslik"), c.subtitle);
        EXPECT_EQ(game.Label("Ekran/Baslama/Sure"), "");
        EXPECT_EQ(game.Label("Ekran/Sayac"), "");
        EXPECT_EQ(game.Label("Ekran/Satir"), c.line);
        // Frame 14 is 0.23 s, just past the 12 frames that 0.2 s take; frame 6 above was 0.1 s.
        game.Step(8);
        EXPECT_FALSE(game.Shown("HedefKamera")) << "0.2 s later it is off";
        // 6 + 8 + 284 makes frame 298, two short of 5 s; the next 4 lead to 302, two past it.
        game.Step(5 * kSecond - 16);
        EXPECT_TRUE(game.Shown("Ekran/Baslama"));
        game.Step(4);
        EXPECT_FALSE(game.Shown("Ekran/Baslama"));
        EXPECT_TRUE(game.Stage(1)) << "the stages do not wait for the start screen";
    }
}

TEST(Sniper, TheSniperViewLastsUntilASecondAfterTheTargetIsGone) {
    Mission game(1);
    game.Step(2);
    game.StartSniperView();
    game.Step(1);
    EXPECT_TRUE(game.Stage(2));
    EXPECT_FALSE(game.Stage(1));
    // The same seven objects are checked twice: what is hidden here must be back in stage 3, and
    // the reverse.
    for (const char* hidden : {kModel.c_str(), "Tuslar", "Yerler", "KarakterHepsi/AnaKamera"}) {
        EXPECT_FALSE(game.Shown(hidden)) << hidden;
    }
    for (const char* shown : {"SniperTuslar", "Durbun", "KarakterHepsi/Kamera/SniperKamera"}) {
        EXPECT_TRUE(game.Shown(shown)) << shown;
    }
    EXPECT_EQ(game.Get("KarakterHepsi/Kamera/SniperKamera.Camera.enabled"), true);
    // The scene gives this camera a field of view of 50, so 30 shows that the sniper view set it.
    // The main camera goes likewise from 55 to 70 by stage 3.
    EXPECT_EQ(game.Get("KarakterHepsi/Kamera/SniperKamera.Camera.fieldOfView"), 30.0);
    EXPECT_EQ(game.Label("Ekran/Satir"), "Hit the target.");

    // Another soldier down changes nothing; only the target's removal ends the stage.
    game.Kill("Asker");
    // Two seconds are twice the delay after the target's removal, so a stage change caused by the
    // wrong soldier would have shown by now.
    game.Step(2 * kSecond);
    EXPECT_TRUE(game.Stage(2));
    game.Kill("Hedef");
    // 57 frames stay under the one-second delay and 6 more pass it, which brackets the change
    // around frame 60.
    game.Step(kSecond - 3);
    EXPECT_TRUE(game.Stage(2));
    EXPECT_TRUE(game.Shown("Durbun"));
    game.Step(6);
    EXPECT_TRUE(game.Stage(3));
    for (const char* shown : {kModel.c_str(), "Tuslar", "Yerler", "KarakterHepsi/AnaKamera"}) {
        EXPECT_TRUE(game.Shown(shown)) << shown;
    }
    for (const char* hidden : {"SniperTuslar", "Durbun", "KarakterHepsi/Kamera/SniperKamera"}) {
        EXPECT_FALSE(game.Shown(hidden)) << hidden;
    }
    EXPECT_EQ(game.Get("KarakterHepsi/AnaKamera.Camera.fieldOfView"), 70.0);
    EXPECT_EQ(game.Get("KarakterHepsi/Karakter.CameraControl.sniper"), false);
    EXPECT_EQ(game.Label("Ekran/Satir"), "Run away from the area.");
    // The player sets off toward the position after the shot.
    game.Step(kSecond / 2);
    EXPECT_GT(game.Object("KarakterHepsi/Karakter")["position"][0].get<float>(), 0.5f);
}

TEST(Sniper, ReturningToTheNestAfterTheShotKeepsTheNormalView) {
    Mission game;
    game.Step(2);
    game.ReachStageThree();
    // What the character does on arriving at a sniper position again.
    game.StartSniperView();
    // Raised by hand, as the sniper view was; one step later the mission must have put the flag
    // back to false and kept the normal view.
    game.Set("KarakterHepsi/Karakter.CameraControl.sniper", true);
    game.Step(1);
    EXPECT_TRUE(game.Stage(3));
    EXPECT_TRUE(game.Shown(kModel));
    EXPECT_FALSE(game.Shown("SniperTuslar"));
    EXPECT_TRUE(game.Shown("KarakterHepsi/AnaKamera"));
    EXPECT_EQ(game.Get("KarakterHepsi/Karakter.CameraControl.sniper"), false);
}

TEST(Sniper, TheEscapeWinsOnlyInStageThreeAndOnlyCloserThanOne) {
    Mission game;
    game.Step(2);
    game.MovePlayerTo(-10);
    // Standing on the escape point for a whole second of stage 1 must not win, and the player
    // returns to the origin before the stages are played.
    game.Step(kSecond);
    EXPECT_FALSE(game.Won()) << "stage 3 has not begun";

    game.MovePlayerTo(0);
    game.ReachStageThree();
    // With the agent on, it could walk the player toward the position after the shot and spoil the
    // exact distances set next.
    game.Set("KarakterHepsi/Karakter.NavMeshAgent.enabled", false);
    // The limit is strict: from x -9 to -10 is exactly 1 and does not count, while -9.02 leaves
    // 0.98 and does.
    game.MovePlayerTo(-9);
    game.Step(2);
    EXPECT_FALSE(game.Won()) << "exactly 1 away is not there";
    game.MovePlayerTo(-9.02f);
    game.Step(1);
    ASSERT_TRUE(game.Won());
    EXPECT_FALSE(game.Stage(3));
    EXPECT_EQ(game.Pref("seviye"), 2);
    int timeMoney = game.Get("KarakterHepsi/SistemKontrol.OyunSonu.surePara").get<int>();
    // A time bonus of 4 would make the label 1554 but the stored money 104.
    EXPECT_EQ(game.Label("Ekran/Kazanma/Toplam"), std::to_string(1550 + timeMoney));
    EXPECT_EQ(game.Pref("para"), 100 + timeMoney) << "the mission pays nothing of its own";
    game.Call(kController + "OyunuBitir", {2});
    EXPECT_EQ(game.Pref("seviye"), 2);
}

TEST(Sniper, AnAlarmBeforeTheTargetIsDownLosesWithItsOwnReason) {
    Mission game(1);
    game.Step(2);
    game.StartSniperView();
    game.Step(1);
    // The target still stands, so the alarm loses the mission; the same alarm in stage 3 does not,
    // as the last test shows.
    game.Alarm("Asker");
    game.Step(1);
    ASSERT_TRUE(game.Shown("Ekran/Basarisiz"));
    EXPECT_EQ(game.Label("Ekran/Basarisiz/Baslik"), "Görev Başarısız.");
    EXPECT_EQ(game.Label("Ekran/Basarisiz/Neden"), "Düşman alarma geçti.");
    EXPECT_EQ(game.Get("Asker.DusmanAI.enabled"), false) << "the soldiers stop with the mission";
    // A lost mission is not won afterwards.
    game.Kill("Hedef");
    game.Step(kSecond + 3);
    game.MovePlayerTo(-10);
    game.Step(2);
    EXPECT_FALSE(game.Won());
    EXPECT_EQ(game.Pref("seviye"), 1);
}

TEST(Sniper, SoldiersEngagingDuringTheEscapeDoNotLoseTheMission) {
    Mission game;
    game.Step(2);
    game.ReachStageThree();
    game.Alarm("Asker");
    game.Step(2);
    EXPECT_FALSE(game.Shown("Ekran/Basarisiz"));
    // Being shot still counts during the escape: the reason text is written at once, without a
    // step.
    game.Call(kController + "OyunuBitir", {1});
    EXPECT_EQ(game.Label("Ekran/Basarisiz/Neden"), "Vuruldun.");
}

}  // namespace
}  // namespace kestrova::test
