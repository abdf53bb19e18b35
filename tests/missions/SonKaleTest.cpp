/*
 * Plays a fortress-defence mission on a generated level and checks its screens, wave sizes, spawn
 * points and outcome. FortressGame merges a test's overrides into the controller that Fortress
 * describes and adds extra objects to the level. A wave runs in a fixed order: the start screen
 * closes, soldiers arrive, they are removed, and from about two seconds after the arrival an empty
 * field ends the wave. Some tests play that cycle, while others call one controller operation
 * after the first frame, before a wave has come. A game built with 3 is won after two waves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "missions/WaveScene.h"

namespace kestrova::test {
namespace {

Json Fortress(int kacDalgeGelecek) {
    return {{"type", "SonKale"},
            {"kacDalgeGelecek", kacDalgeGelecek},
            {"baslama", "Baslama"},
            {"baslamaBilgiT", "Baslama/Baslik"},
            {"baslamaAltBilgiT", "Baslama/Panel/AltBaslik"},
            {"sureT", "Baslama/Sure"},
            {"baslamaAltBilgiObj", "AltBilgi"},
            {"grvBilgiTxt", "Gorev"},
            {"dusmanSayiT", "Sayac"},
            {"oyunSonuMenu", "Basarisiz"},
            {"bilgiT", "Basarisiz/Baslik"},
            {"altbilgiT", "Basarisiz/Neden"}};
}

class FortressGame : public WaveGame {
public:
    // Overrides in fields replace Fortress's entries, and the result in turn replaces
    // WaveSceneText's default spawn points, so a test can narrow a side by naming its points
    // again.
    explicit FortressGame(int kacDalgeGelecek, Json extraObjects = Json::array(),
                          Json fields = Json::object())
        : WaveGame(WaveSceneText(Merge(Fortress(kacDalgeGelecek), fields), std::move(extraObjects)),
                   "SonKale") {}

    // The soldiers one call of `operation` adds.
    size_t Spawned(const std::string& operation, const Json& args) {
        // Counted straight before and after the call, without a frame between, so earlier soldiers
        // need not be cleared and a newcomer must exist as soon as the call returns.
        size_t before = Soldiers().size();
        Call(kSystem + ".SonKale." + operation, args);
        return Soldiers().size() - before;
    }

private:
    static Json Merge(Json base, const Json& fields) {
        base.update(fields);
        return base;
    }
};

TEST(SonKale, TheFirstStartScreenNamesTheFortressAndLaterOnesTheWaveWithItsCountdown) {
    struct Case {
        int dil;
        const char* title;
        const char* subtitle;
        const char* objective;
        const char* wave2;
    };
    for (const Case& c :
         std::vector<Case>{{0, "Son Kale Düşmemeli", "Kaleyi ölümüne savun.", "Kaleyi savun.", "2. DALGA"},
                           {1, "The Last Fort Must Not Fall", "Defend the castle to death.",
                            "Defend the castle.", "2. WAVE"}}) {
        FortressGame game(3);
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("dil", c.dil);
        game.Step(60);
        EXPECT_TRUE(game.Shown("Baslama")) << c.dil;
        EXPECT_TRUE(game.Shown("Baslama/Panel")) << c.dil;
        EXPECT_TRUE(game.Shown("AltBilgi")) << c.dil;
        EXPECT_EQ(game.Label("Baslama/Baslik"), c.title);
        EXPECT_EQ(game.Label("Baslama/Panel/AltBaslik"), c.subtitle);
        // The label starts as a question mark in the scene, so an empty text means the controller
        // cleared it.
        EXPECT_EQ(game.Label("Baslama/Sure"), "") << "no digits on the first screen";
        EXPECT_EQ(game.Label("Gorev"), c.objective);
        EXPECT_EQ(game.Label("Sayac"), " :0");

        ASSERT_TRUE(game.RunStartScreen());
        EXPECT_FALSE(game.Shown("Baslama"));
        game.Step(1);
        EXPECT_EQ(game.Label("Sayac"), " :" + std::to_string(game.Soldiers().size()));
        game.ClearSoldiers();
        // With the frame inside ClearSoldiers this makes 131 frames, about 2.2 s, which is past
        // the two seconds after which an empty field ends the wave.
        game.Step(130);
        EXPECT_EQ(game.Field("dalgaSayi"), 2);
        EXPECT_TRUE(game.Shown("Baslama"));
        EXPECT_FALSE(game.Shown("Baslama/Panel"));
        EXPECT_EQ(game.Label("Baslama/Baslik"), c.wave2);
        EXPECT_EQ(game.Label("Baslama/Sure"), "5");
    }
}

TEST(SonKale, AWaveClearedBeforeCountingIsArmedEndsOnlyOnceItIs) {
    FortressGame game(3);
    ASSERT_TRUE(game.Started()) << game.StartError();
    ASSERT_TRUE(game.RunStartScreen());
    ASSERT_FALSE(game.Soldiers().empty());
    game.ClearSoldiers();
    game.Step(100);  // 1.7 s after the wave came
    // An empty field is not yet taken as a cleared wave. After 101 frames the number is still 1;
    // 30 more bring the total to 131, past two seconds, and wave 2 begins.
    EXPECT_EQ(game.Field("basladimi"), false);
    EXPECT_EQ(game.Field("dalgaSayi"), 1);
    EXPECT_EQ(game.Field("oyun"), false);
    game.Step(30);
    EXPECT_EQ(game.Field("dalgaSayi"), 2);
    EXPECT_EQ(game.Field("oyun"), true);
}

TEST(SonKale, SoldiersPlacedBeforeTheFirstWaveAreFoughtWithIt) {
    FortressGame game(3, Json::array({{{"name", "Bekci"}, {"tag", "dusman"}, {"position", {0, 0, 30}}}}));
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    EXPECT_EQ(game.Label("Sayac"), " :1");
    ASSERT_TRUE(game.RunStartScreen());
    // Spares only the placed soldier. The 150 frames that follow, 2.5 s, are long enough to end
    // the wave if he were not counted.
    for (GameObject* s : game.Soldiers()) {
        if (s->Name() != "Bekci") {
            game.GetEngine().Destroy(*s);
        }
    }
    game.Step(150);
    EXPECT_EQ(game.Label("Sayac"), " :1");
    EXPECT_EQ(game.Field("dalgaSayi"), 1) << "the placed soldier still stands";
    game.GetEngine().Destroy(*game.GetEngine().Find("Bekci"));
    game.Step(2);
    EXPECT_EQ(game.Field("dalgaSayi"), 2);
}

TEST(SonKale, NoWavesToFightWinsInTheFirstFrameOnce) {
    // A count of 1 already equals the first wave's number, so it leaves nothing to fight, just as
    // 0 and -2 do.
    for (int kacDalgeGelecek : {1, 0, -2}) {
        FortressGame game(kacDalgeGelecek);
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("seviye", 4);
        game.Step(1);
        EXPECT_TRUE(game.Shown("Kazandin")) << kacDalgeGelecek;
        // The time bonus is half the seconds played, cut to whole money, so after one frame it is
        // 0 and the base of 2000 remains.
        EXPECT_EQ(game.Label("Kazandin/Toplam"), "2000") << kacDalgeGelecek;
        EXPECT_EQ(game.Pref("seviye"), 5) << kacDalgeGelecek;
        game.Step(400);
        EXPECT_TRUE(game.Soldiers().empty()) << kacDalgeGelecek;
        EXPECT_FALSE(game.Shown("Baslama")) << kacDalgeGelecek;
        EXPECT_EQ(game.Pref("seviye"), 5) << kacDalgeGelecek;
    }
}

TEST(SonKale, TheMissionIsWonTheFrameAfterTheLastWaveIsCleared) {
    FortressGame game(3);
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.SetPref("seviye", 5);
    game.FightWave();
    EXPECT_FALSE(game.Shown("Kazandin"));
    ASSERT_TRUE(game.RunStartScreen());
    game.ClearSoldiers();
    // Stops in the very frame the number reaches 3, which lets the next checks tell that frame
    // from the one that shows the win.
    ASSERT_TRUE(game.StepUntil(200, [&] { return game.Field("dalgaSayi") == 3; }));
    EXPECT_FALSE(game.Shown("Kazandin"));
    game.Step(1);
    EXPECT_TRUE(game.Shown("Kazandin"));
    EXPECT_EQ(game.Field("bitirme"), true);
    float sure = game.Get(kSystem + ".OyunSonu.sure").get<float>();
    // Rounded down: 15 s give 7.5, so the label would read 2007.
    EXPECT_EQ(game.Label("Kazandin/Toplam"), std::to_string(2000 + static_cast<int>(sure * 0.5f)));
    game.Step(400);
    EXPECT_EQ(game.Pref("seviye"), 6);
    EXPECT_TRUE(game.Soldiers().empty()) << "no wave after the last";
}

TEST(SonKale, ASideBringsItsSoldiersToItsPointsButNeverTheLast) {
    struct Case {
        int yer;
        std::set<std::string> allowed;
    };
    // Each side has points at z 0, 5 and 10; the one at 10 is its last and must stay empty, so it
    // is missing from both sets.
    const std::set<std::string> right = {"10,0", "10,5"};
    const std::set<std::string> left = {"-10,0", "-10,5"};
    std::set<std::string> both = right;
    both.insert(left.begin(), left.end());
    // Side 0 is right, 1 left, 2 both at once; 3 and -1 name no side and bring nobody. Forty
    // soldiers are enough to reach each allowed point, and the game keeps its default seed of 1.
    for (const Case& c : std::vector<Case>{{0, right}, {1, left}, {2, both}, {3, {}}, {-1, {}}}) {
        FortressGame game(3);
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
        game.Call(kSystem + ".SonKale.DalgaGetir", {c.yer, 40});
        std::multiset<std::string> places = game.Places();
        std::set<std::string> seen(places.begin(), places.end());
        EXPECT_EQ(seen, c.allowed) << "side " << c.yer;
        EXPECT_EQ(places.size(), c.allowed.empty() ? 0u : 40u) << "side " << c.yer;
    }
}

// The last point is skipped only when there are others; a lone Sag/B at x 10, z 5 takes all six.
TEST(SonKale, ASideOfOnePointPutsTheWholeWaveOnIt) {
    FortressGame game(3, Json::array(), {{"dusmanYeriSag", {"Sag/B"}}});
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    game.Call(kSystem + ".SonKale.DalgaGetir", {0, 6});
    std::multiset<std::string> places = game.Places();
    EXPECT_EQ(places.size(), 6u);
    EXPECT_EQ(places.count("10,5"), 6u);
}

TEST(SonKale, WavesGrowByTwoSoldiersAWaveOverTenDraws) {
    FortressGame game(3);
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(1);
    for (int a : {1, 5}) {
        std::set<size_t> sizes;
        for (int i = 0; i < 60; ++i) {
            // The set is sorted, so its first and last entries are the smallest and largest of 60
            // draws. Level 1 must span 7 to 16 and level 5 must span 15 to 24, ten sizes each.
            sizes.insert(game.Spawned("DalgaSeviyesi", {a}));
        }
        EXPECT_EQ(*sizes.begin(), static_cast<size_t>(5 + 2 * a)) << a;
        EXPECT_EQ(*sizes.rbegin(), static_cast<size_t>(14 + 2 * a)) << a;
    }
}

TEST(SonKale, FailureShowsItsPanelWithTheTurkishReason) {
    struct Case {
        int a;
        bool shown;
        const char* reason;
    };
    // Value 5 opens nothing, and both labels keep the scene's question mark. The other two give
    // Turkish reasons although the language is 1.
    for (const Case& c : std::vector<Case>{
             {0, true, "Düşman alarma geçti, rehine öldü."}, {1, true, "Vuruldun."}, {5, false, "?"}}) {
        FortressGame game(3);
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.SetPref("dil", 1);
        game.Step(1);
        game.Call(kSystem + ".SonKale.OyunuBitir", {c.a});
        EXPECT_EQ(game.Shown("Basarisiz"), c.shown) << c.a;
        EXPECT_EQ(game.Label("Basarisiz/Baslik"), c.shown ? "Görev Başarısız." : "?") << c.a;
        EXPECT_EQ(game.Label("Basarisiz/Neden"), c.reason) << c.a;
        EXPECT_EQ(game.Pref("seviye"), 0) << c.a;
    }
}

}  // namespace
}  // namespace kestrova::test
