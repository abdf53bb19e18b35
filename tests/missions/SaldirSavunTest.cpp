/*
 * Plays the attack-and-defend mission from the start screen to victory and checks stages, spawns,
 * texts and rewards. Level() builds the scene text, and the fixture's Start() launches it in a new
 * GameHost and takes one frame, after which the tests remove soldiers, step time and read fields
 * back. Both stages follow one pattern: a screen shows while oyun is true, counting is armed 4 s
 * after it closes, and only then does the absence of enemies end the stage. The frame counts in
 * the tests rest on 60 frames a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "missions/SquadScene.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

const std::string kSs = kController + "SaldirSavun.";
const std::string kPlayer = "KarakterHepsi/Karakter.Karakter.";

Json Slot(const std::string& name, Json position) {
    return {{"name", name}, {"tag", "dusmanGit"}, {"position", std::move(position)}};
}

Json Point(const std::string& name, Json position) {
    return {{"name", name}, {"position", std::move(position)}};
}

// Two defenders, the four position groups, four spawn points (the last never used) and the
// attacker template under a hidden holder, so that only its copies are counted.
std::string Level() {
    // The spawn points share z 25 and differ in x (-10, 0, 10, 20), so an attacker's x alone tells
    // which point it came from.
    SquadScene scene;
    scene
        .Add({{"name", "Savunanlar"},
              {"children", Json::array({SquadScene::Soldier("D1", {-3, 0, 14}, "Savunanlar"),
                                        SquadScene::Soldier("D2", {3, 0, 14}, "Savunanlar")})}})
        .Add({{"name", "SaldirYerleri"},
              {"children", Json::array({SquadScene::Position("Ileri", {0, 0.6, 2})})}})
        .Add({{"name", "SavunYerleri"},
              {"children", Json::array({SquadScene::Position("Savunma", {6, 0.6, -6})})}})
        .Add({{"name", "DusmanSaldirYerleri"}, {"children", Json::array({Slot("S1", {0, 0, 12})})}})
        .Add({{"name", "DusmanSavunYerleri"}, {"children", Json::array({Slot("S2", {0, 0, 4})})}})
        .Add({{"name", "Dogma"},
              {"children", Json::array({Point("N0", {-10, 0, 25}), Point("N1", {0, 0, 25}),
                                        Point("N2", {10, 0, 25}), Point("N3", {20, 0, 25})})}})
        .Add({{"name", "Sablonlar"},
              {"active", false},
              {"children", Json::array({{{"name", "Asker"}, {"tag", "dusman"}}})}});
    return scene.Text({{"type", "SaldirSavun"},
                       {"saldirCollider", "SaldirYerleri"},
                       {"savunCollider", "SavunYerleri"},
                       {"dusmanSaldirCollider", "DusmanSaldirYerleri"},
                       {"dusmanSavunCollider", "DusmanSavunYerleri"},
                       {"dusmanYeri", {"Dogma/N0", "Dogma/N1", "Dogma/N2", "Dogma/N3"}},
                       {"sureT", "Ekran/Baslama/Sure"},
                       {"bilgiT", "Ekran/Baslama/Baslik"},
                       {"bilgiTT", "Ekran/Baslama/Panel/AltBilgi"},
                       {"dusmanSayiT", "Ekran/Sayac"},
                       {"grvBilgiTxt", "Ekran/Gorev/Bilgi"},
                       {"dusmanObj", "Sablonlar/Asker"},
                       {"bilgiTTx", "Ekran/Gorev"},
                       {"baslama", "Ekran/Baslama"},
                       {"asama2GitObj", "SavunYerleri/Savunma"},
                       {"oyunSonuMenu", "Ekran/OyunSonuMenu"},
                       {"oyunSonuBilgi", "Ekran/OyunSonuMenu/Baslik"},
                       {"oyunSonuAltBilgi", "Ekran/OyunSonuMenu/Aciklama"}});
}

class SaldirSavunTest : public ::testing::Test {
protected:
    // May be called several times in one test: assigning the new host destroys the previous one,
    // so each case begins from a fresh level. The language is stored before the first step because
    // tests read the labels right after Start returns.
    void Start(int dil = 0) {
        game = std::make_unique<GameHost>(Level());
        ASSERT_TRUE(game->Started()) << game->StartError();
        game->SetPref("dil", dil);
        game->Step(1);
    }
    bool Flag(const char* field) { return game->Get(kSs + field).get<bool>(); }
    float Time() { return game->Get(kController + "OyunSonu.sure").get<float>(); }
    // Follows the mission clock rather than a frame count and has no limit, so the clock has to be
    // running when this is called.
    void StepUntilTime(float seconds) {
        while (Time() < seconds) {
            game->Step(1);
        }
    }
    // Frames stepped until `field` turns `value`; -1 after `limit` frames.
    int FramesUntil(const char* field, bool value, int limit = 600) {
        // The flag is tested before stepping, so a field that already has the value gives 0. The
        // default limit of 600 frames is ten seconds.
        for (int frame = 0; frame < limit; ++frame) {
            if (Flag(field) == value) {
                return frame;
            }
            game->Step(1);
        }
        return -1;
    }
    // The copies all share the template's name, so a path by name could not tell them apart; each
    // is returned as "@" plus its id instead.
    std::vector<std::string> Attackers() {
        std::vector<std::string> paths;
        Json found = game->Ok({{"cmd", "find"}, {"name", "Asker"}})["objects"];
        for (const Json& object : found) {
            paths.push_back("@" + object["id"].dump());
        }
        return paths;
    }

    std::unique_ptr<GameHost> game;
};

TEST_F(SaldirSavunTest, TheDefenceComesOnlyWhenEveryDefenderIsDownAndTheWaveWinsOnceArmed) {
    Start();
    EXPECT_TRUE(Flag("asama1"));
    EXPECT_TRUE(Shown(*game, "Ekran/Baslama"));
    EXPECT_TRUE(Shown(*game, "Ekran/Gorev"));
    EXPECT_TRUE(Shown(*game, "SaldirYerleri/Ileri"));
    EXPECT_TRUE(Shown(*game, "DusmanSaldirYerleri/S1"));
    EXPECT_FALSE(Shown(*game, "SavunYerleri"));
    EXPECT_FALSE(Shown(*game, "DusmanSavunYerleri"));
    EXPECT_EQ(Label(*game, "Ekran/Baslama/Sure"), "") << "the attack screen shows no digits";
    EXPECT_EQ(Label(*game, "Ekran/Sayac"), " :2");

    // Counting is armed 4 s after the screen, but one defender still holds the line.
    Remove(*game, "Savunanlar/D1");
    // Waiting until 17 s also places the later win beyond 25 s, on which the two-star check near
    // the end relies.
    StepUntilTime(17);
    EXPECT_TRUE(Flag("basladimi"));
    EXPECT_TRUE(Flag("asama1"));
    EXPECT_FALSE(Flag("asama2"));

    Remove(*game, "Savunanlar/D2");
    game->Step(2);
    EXPECT_TRUE(Flag("asama2"));
    EXPECT_FALSE(Flag("asama1"));
    EXPECT_FALSE(Shown(*game, "SaldirYerleri"));
    EXPECT_FALSE(Shown(*game, "DusmanSaldirYerleri"));
    EXPECT_TRUE(Shown(*game, "SavunYerleri/Savunma"));
    EXPECT_TRUE(Shown(*game, "DusmanSavunYerleri/S2"));
    EXPECT_TRUE(Shown(*game, "Ekran/Baslama"));
    EXPECT_FALSE(Shown(*game, "Ekran/Baslama/Panel"));
    EXPECT_EQ(Label(*game, "Ekran/Baslama/Sure"), "5") << "the defence screen counts down";

    // The defence screen closes when oyun turns false, and the wave must be present on that same
    // frame. A result of -1 would mean the limit ran out.
    ASSERT_GE(FramesUntil("oyun", false), 0);
    // Arming starts over for the wave, so the state reached in the first stage does not carry into
    // the second.
    EXPECT_FALSE(Flag("basladimi"));
    std::vector<std::string> wave = Attackers();
    ASSERT_EQ(wave.size(), 6u);
    std::set<float> xs;
    for (const std::string& attacker : wave) {
        Json position = game->Object(attacker)["position"];
        xs.insert(position[0].get<float>());
        EXPECT_EQ(position[2].get<float>(), 25);
    }
    // Six attackers are spread over the points without a fixed share, so the test accepts any mix
    // of the first three and rejects x 20.
    for (float x : xs) {
        EXPECT_TRUE(x == -10 || x == 0 || x == 10) << "spawned at the last point, x = " << x;
    }
    EXPECT_EQ(game->Get(kPlayer + "yerim"), "SavunYerleri/Savunma") << "the player was sent to defend";

    int paraBefore = game->Pref("para");
    for (GameObject* attacker : game->GetEngine().FindAllWithTag("dusman")) {
        game->GetEngine().Destroy(*attacker);
    }
    // All down at once, yet the victory waits for counting to be armed 4 s after the wave.
    int frames = 0;
    while (!Shown(*game, kWinPanel) && frames < 400) {
        game->Step(1);
        ++frames;
    }
    // 4 s is 240 frames, and the window allows for a frame or two of rounding.
    EXPECT_GE(frames, 239);
    EXPECT_LE(frames, 242);
    EXPECT_FALSE(Flag("asama2"));
    EXPECT_EQ(game->Pref("seviye"), 1);
    // Won after 25 s: two stars against the par time of 25.
    EXPECT_TRUE(Shown(*game, kWinPanel + "/Panel/Yildiz2"));
    int timeMoney = static_cast<int>(game->Get(kController + "OyunSonu.surePara").get<float>());
    // With a time bonus of 13, say, the panel would read 1213 while the stored money rises by
    // 3013.
    EXPECT_EQ(Label(*game, kWinTotal), std::to_string(1200 + timeMoney)) << "1200 shown, not paid";
    EXPECT_EQ(game->Pref("para"), paraBefore + 3000 + timeMoney) << "3000 paid at once";
    game->Step(60);
    EXPECT_EQ(game->Pref("seviye"), 1);
}

TEST_F(SaldirSavunTest, DefendersDownDuringTheStartScreenStartTheDefenceOnceCountingIsArmed) {
    Start();
    Remove(*game, "Savunanlar/D1");
    Remove(*game, "Savunanlar/D2");
    ASSERT_GE(FramesUntil("oyun", false), 0);
    // Counts from the frame the screen closes: 4 s at 60 frames a second is 240, even though the
    // defenders have been gone for the whole wait.
    int frames = FramesUntil("asama2", true);
    EXPECT_GE(frames, 239);
    EXPECT_LE(frames, 241);
}

TEST_F(SaldirSavunTest, BothScreensSpeakTheLanguage) {
    struct Case {
        int dil;
        const char* attackTitle;
        const char* attackObjective;
        const char* defenceTitle;
        const char* defenceSubtitle;
        const char* defenceObjective;
    } cases[] = {
        {0, "SALDIR SAVUN", "Savunma hattını düşür.", "SAVUN!", "Burayı ölümüne savun.",
         "Düşmanlara karşı bölgeyi savun."},
        {1, "ATTACK DEFENCE", "Drop the line of defense.", "DEFENSE!", "Defend this place to death.",
         "Defend the territory against enemies."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dil);
        Start(c.dil);
        EXPECT_EQ(Label(*game, "Ekran/Baslama/Baslik"), c.attackTitle);
        EXPECT_EQ(Label(*game, "Ekran/Baslama/Panel/AltBilgi"), "");
        EXPECT_EQ(Label(*game, "Ekran/Gorev/Bilgi"), c.attackObjective);
        Remove(*game, "Savunanlar/D1");
        Remove(*game, "Savunanlar/D2");
        ASSERT_GE(FramesUntil("asama2", true), 0);
        game->Step(1);
        EXPECT_EQ(Label(*game, "Ekran/Baslama/Baslik"), c.defenceTitle);
        EXPECT_EQ(Label(*game, "Ekran/Baslama/Panel/AltBilgi"), c.defenceSubtitle);
        EXPECT_EQ(Label(*game, "Ekran/Gorev/Bilgi"), c.defenceObjective);
    }
}

TEST_F(SaldirSavunTest, AWaveNeverUsesTheLastSpawnPoint) {
    // With a single point, that point is used although it is also the last. With three, x 10
    // belongs to the last one and must not appear.
    struct Case {
        std::vector<std::string> points;
        std::set<float> allowed;
    } cases[] = {
        {{"Dogma/N2"}, {10}},
        {{"Dogma/N0", "Dogma/N1", "Dogma/N2"}, {-10, 0}},
    };
    for (const Case& c : cases) {
        Start();
        game->Set(kSs + "dusmanYeri", c.points);
        // Called directly, without playing up to the second stage. The sets must match exactly, so
        // the wave has to be large enough that both allowed points turn up; 40 makes a miss very
        // unlikely.
        game->Call(kSs + "DalgaGetir", {40});
        std::set<float> used;
        for (const std::string& attacker : Attackers()) {
            used.insert(game->Object(attacker)["position"][0].get<float>());
        }
        EXPECT_EQ(used, c.allowed) << c.points.size() << " points";
    }
}

TEST_F(SaldirSavunTest, BeingShotShowsTheFailurePanel) {
    Start(1);
    game->Call(kSs + "OyunuBitir", {1});
    // No step comes between the call and the checks, so the panel and its texts must be set within
    // OyunuBitir itself.
    EXPECT_TRUE(Shown(*game, "Ekran/OyunSonuMenu"));
    EXPECT_EQ(Label(*game, "Ekran/OyunSonuMenu/Baslik"), "Görev Başarısız.");
    EXPECT_EQ(Label(*game, "Ekran/OyunSonuMenu/Aciklama"), "Vuruldun.");
    EXPECT_EQ(game->Pref("seviye"), 0);
}

}  // namespace
