/*
 * Drives the gun component through a running scene and checks when it may fire, what a shot costs
 * and what the player sees. Most tests use one fixture: they stock BBs and battery, select a
 * target, press the trigger, let time pass, then read back component fields, saved preferences,
 * interface objects and the BBs in flight. The counts live in the preferences, and tests sometimes
 * write there or into the gun's fields directly to reach a state quickly. The last test builds its
 * own small scenes instead, to check how an incomplete setup is reported.
 */
#include "player/WeaponScene.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

TEST_F(WeaponTest, FiringAngleBandsOnARightAndALeftPosition) {
    // One row holds an angle and the four expected answers, for the right and left cover positions
    // with a clear and a blocked line. At -120 only the right position refuses, and at 91 only the
    // left one does; -90 and 90 themselves are accepted from both.
    struct Case {
        float aci;
        bool rightClear, rightBlocked, leftClear, leftBlocked;
    };
    // Around cover the character fires beside and behind the facing, in front only with a clear
    // line; the band behind the cover side is refused. Band edges fall outside the bands.
    const Case cases[] = {
        {-150, true, true, true, true}, {-120, false, false, true, true}, {-90, true, true, true, true},
        {0, true, false, true, false},  {90, true, true, true, true},     {91, true, true, false, false},
        {150, true, true, true, true},
    };
    for (const Case& c : cases) {
        for (int durmaYeri : {0, 1}) {
            for (int atesTuru : {1, 0}) {
                // durmaYeri 0 selects the right columns and atesTuru 1 the clear ones. For aci 0
                // with durmaYeri 0 and atesTuru 0 this reads rightBlocked, which is false, so the
                // warning and its text are expected.
                bool expected = durmaYeri == 0 ? (atesTuru == 1 ? c.rightClear : c.rightBlocked)
                                               : (atesTuru == 1 ? c.leftClear : c.leftBlocked);
                SCOPED_TRACE("aci " + std::to_string(c.aci) + (durmaYeri == 0 ? " right" : " left") +
                             (atesTuru == 1 ? " clear" : " blocked"));
                game.Set("Karakter.Karakter.durmaYeri", durmaYeri);
                game.Step(1);  // the fire side follows the position
                // Angle and line type are written after the step and directly before the call, so
                // no frame runs in between that could replace them with values measured from the
                // scene.
                game.Set("Silah.KarakterSilah.aci", c.aci);
                game.Set("Silah.KarakterSilah.atesTuru", atesTuru);
                // The result is dropped on purpose: messages logged by earlier combinations must
                // not be counted when the log is read after the call.
                TakeLog(game);
                game.Call("Silah.KarakterSilah.AtesAciKontrol");
                EXPECT_EQ(game.Get("Silah.KarakterSilah.aciliAtes"), expected);
                // A refusal has to show in three places at once: the warning object, the on-screen
                // text and the log. An accepted angle must leave all three empty, which also
                // proves that the warning of the previous combination was taken back.
                EXPECT_EQ(Shown("Edemem"), !expected);
                EXPECT_EQ(game.Get("Bilgi.Text.text"), expected ? "" : "Bu pozisyondan ateş edemem.");
                EXPECT_EQ(Contains(TakeLog(game), "ateş edemem"), !expected);
            }
        }
    }
}

TEST_F(WeaponTest, TheAngleIsMeasuredFromTheTargetToTheFacingAndAWallBlocksTheLine) {
    EXPECT_EQ(game.Get("Edemem.active"), false) << "hidden at set-up";
    EXPECT_EQ(game.Get("Bilgi.Text.text"), "");
    // Selecting the target brings up its marker and the fire button. It stands straight ahead with
    // nothing in between, so the angle is 0, the line is clear and firing is allowed.
    SelectTarget();
    EXPECT_TRUE(Shown("Hedef/SecilmeObj"));
    EXPECT_TRUE(Shown("Canvas/AtesTusu"));
    EXPECT_NEAR(game.Get("Silah.KarakterSilah.aci").get<float>(), 0, 0.01);
    EXPECT_EQ(game.Get("Silah.KarakterSilah.atesTuru"), 1);
    EXPECT_EQ(game.Get("Karakter.Karakter.duzAtes"), true);
    EXPECT_EQ(game.Get("Silah.KarakterSilah.aciliAtes"), true);

    // Only the wall changes here. The angle stays in the front band, where a clear line is
    // required, so losing the line is enough to turn permission into a refusal.
    game.Set("Duvar.active", true);
    game.Step(3);  // the ray sees the wall in a physics step, the test uses the previous frame's line
    EXPECT_EQ(game.Get("Silah.KarakterSilah.atesTuru"), 0);
    EXPECT_EQ(game.Get("Karakter.Karakter.duzAtes"), false);
    EXPECT_EQ(game.Get("Silah.KarakterSilah.aciliAtes"), false) << "in front, no clear line";
    EXPECT_TRUE(Shown("Edemem"));

    game.Set("Duvar.active", false);
    // The sign tells the side: a target to the right of the facing gives a negative angle, one to
    // the left a positive angle. The table of bands in the first test relies on this convention.
    game.Set("Hedef.position", Json::array({5, 1, 0}));  // to the right of the facing
    game.Step(2);
    EXPECT_NEAR(game.Get("Silah.KarakterSilah.aci").get<float>(), -90, 0.01);
    game.Set("Hedef.position", Json::array({-5, 1, 0}));
    game.Step(2);
    EXPECT_NEAR(game.Get("Silah.KarakterSilah.aci").get<float>(), 90, 0.01);
}

TEST_F(WeaponTest, LastBbAndBatteryFireOnceAfterTheWindUpThenTheBbPanelOpens) {
    // With one BB and one battery unit, a single shot empties both stocks, so the order in which
    // the gun checks them becomes visible.
    Stock(1, 1);
    game.SetPref("para", 321);
    SelectTarget();
    Press();
    game.Step(3);
    EXPECT_EQ(game.Get("Karakter.Karakter.ates"), true) << "winding up";
    EXPECT_TRUE(PlayerBool("atesDuz"));
    EXPECT_FALSE(PlayerBool("atesEtme"));
    EXPECT_EQ(BbsInFlight(), 0u);
    EXPECT_EQ(game.Pref("boncukAdeti"), 1) << "nothing spent during the wind-up";

    // The wind-up has now passed and the shot is out. Both stocks drop at the moment of firing,
    // and the counters on screen follow the saved values.
    Seconds(0.2);
    EXPECT_EQ(BbsInFlight(), 1u);
    EXPECT_EQ(game.Pref("boncukAdeti"), 0);
    EXPECT_EQ(game.Pref("pilAdeti"), 0);
    EXPECT_EQ(game.Get("Sayaclar/Boncuk.Text.text"), "0: ");
    EXPECT_EQ(game.Get("Sayaclar/Pil.Text.text"), "0: ");
    Json bb = game.Ok({{"cmd", "find"}, {"name", "BB"}})["objects"][0];
    std::string path = bb["path"].get<std::string>();
    EXPECT_EQ(game.Get(path + ".Kursun.hiz"), 55);
    EXPECT_LT(game.Get(path + ".Kursun.uzaklik").get<float>(), 0.5) << "the weapon's range as homing time";

    // Release is not called in this test. The next attempt to fire finds both stocks at 0, opens
    // the BB panel alone and leaves the number of BBs in flight at one.
    Seconds(0.2);
    EXPECT_TRUE(Shown("BoncukMenu")) << "the BB check comes first";
    EXPECT_FALSE(Shown("PilMenu"));
    EXPECT_EQ(game.Get("BoncukMenu/Para.Text.text"), "321");
    EXPECT_EQ(game.Get("BoncukMenu/Baslik.Text.text"), "BONCUK BİTTİ");
    EXPECT_EQ(game.Get("BoncukMenu/Reklam.Text.text"), "Reklam İzle\n500 BB");
    EXPECT_EQ(BbsInFlight(), 1u);

    // Only the saved BB count is raised, not a field of the gun, so the next attempt must read the
    // saved value to get past the BB check. The battery is still 0, which makes that check the one
    // that stops the shot.
    game.SetPref("boncukAdeti", 50);
    game.SetPref("dil", 1);
    // The language is written to the preference and to the gun's own field; with 1 the panel texts
    // come out in English.
    game.Set("Silah.KarakterSilah.dil", 1);
    Seconds(0.2);
    EXPECT_TRUE(Shown("PilMenu")) << "a purchase counts at once; now the battery is out";
    EXPECT_EQ(game.Get("PilMenu/Baslik.Text.text"), "CHARGE IS OVER");
    EXPECT_EQ(game.Get("PilMenu/Reklam.Text.text"), "Watch Ad\n500-Shot Battery");
    EXPECT_EQ(game.Get("PilMenu/Pil500.Text.text"), "250-Shot Battery\n1500kk");
    // The attempt stopped by the empty battery must not cost a BB.
    EXPECT_EQ(game.Pref("boncukAdeti"), 50);
}

TEST_F(WeaponTest, ThreeBbWeaponWithTwoLeftFiresThreeAndGoesBelowZero) {
    // Three BBs leave per shot, and the stock is not clamped: 2 - 3 = -1, while the battery goes
    // from 5 to 4.
    Stock(2, 5);
    game.Set("Silah.KarakterSilah.silahTuru", 2);
    SelectTarget();
    Press();
    Seconds(0.2);
    EXPECT_EQ(BbsInFlight(), 3u);
    EXPECT_EQ(game.Pref("boncukAdeti"), -1);
    EXPECT_EQ(game.Pref("pilAdeti"), 4) << "one battery unit per three BBs";
    EXPECT_EQ(game.Get("Sayaclar/Boncuk.Text.text"), "-1: ");
    EXPECT_EQ(game.Get("Silah.KarakterSilah.kursunSapma"), 1);
    Json bbs = game.Ok({{"cmd", "find"}, {"name", "BB"}})["objects"];
    int steeringForASecond = 0;
    for (const Json& bb : bbs) {
        std::string path = bb["path"].get<std::string>();
        EXPECT_EQ(game.Get(path + ".Kursun.hiz"), 35);
        // The comparison adds 1 for each BB whose value is above 0.5. The main BB stays below that
        // limit, as in the single-BB test, so three BBs give a sum of two.
        steeringForASecond += game.Get(path + ".Kursun.uzaklik").get<float>() > 0.5f;
    }
    EXPECT_EQ(steeringForASecond, 2) << "only the main BB takes the weapon's range";
    // A negative count must be treated as empty like 0; otherwise another volley would take it
    // from -1 to -4.
    Seconds(0.2);
    EXPECT_TRUE(Shown("BoncukMenu"));
    EXPECT_EQ(game.Pref("boncukAdeti"), -1) << "stays so until BBs are bought";
}

TEST_F(WeaponTest, SingleShotWeaponFiresOneBbPerPressWithAWindUpEachTime) {
    Stock(100, 100);
    game.Set("Silah.KarakterSilah.silahTuru", 1);
    SelectTarget();
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        Press();
        Seconds(0.05);
        // No shot has left yet: 100 on the first press and 99 on the second. After the wait below
        // the values are 99 and 98.
        EXPECT_EQ(game.Pref("boncukAdeti"), 101 - press) << "still winding up";
        Seconds(1);
        EXPECT_EQ(game.Pref("boncukAdeti"), 100 - press) << "one BB whatever the rate of fire";
        // The gun clears its own trigger after the shot, although the button is still held. The
        // release and the extra frame below come before the next press, which has to wind up
        // again.
        EXPECT_EQ(game.Get("Silah.KarakterSilah.AtesEtmeTus"), false);
        EXPECT_EQ(game.Get("Karakter.Karakter.ates"), false);
        Release();
        game.Step(1);
    }
}

TEST_F(WeaponTest, HoldingFiresAtTheRateOfFireAndReleasingResetsTheWindUp) {
    Stock(100, 100);
    game.Set("Silah.KarakterSilah.fireRate", 10);
    SelectTarget();
    Press();
    Seconds(0.1);  // the direct-fire wind-up
    // The count is taken after the wind-up, so a shot fired up to here does not affect the result.
    // With fireRate 10 the interval is 0.1 seconds, which gives 10 shots in the measured second.
    int first = game.Pref("boncukAdeti");
    Seconds(1);
    EXPECT_EQ(first - game.Pref("boncukAdeti"), 10) << "one shot per 1 / fireRate seconds";
    Release();
    game.Step(2);
    EXPECT_EQ(game.Get("Karakter.Karakter.ates"), false);
    EXPECT_FALSE(PlayerBool("atesDuz"));
    // Releasing puts the timer back to its small starting value, so the next press waits for the
    // whole wind-up again.
    EXPECT_NEAR(game.Get("Silah.KarakterSilah.sure").get<float>(), 0.01, 1e-6);
}

TEST_F(WeaponTest, CountersWarnBelowTenAndARemovedTargetReleasesTheTrigger) {
    // Both counters use the same animator parameter name, so the helper only needs the name of the
    // counter object.
    auto warns = [&](const char* counter) {
        return game.Call(std::string("Sayaclar/") + counter + ".Animator.GetBool", {"boncukBitti"})["value"]
            .get<bool>();
    };
    // The limit is strict: 10 does not warn, 9 does. Using a different value for each counter also
    // shows that they are judged separately.
    game.Set("Silah.KarakterSilah.boncukAdeti", 10);
    game.Set("Silah.KarakterSilah.pilAdeti", 9);
    game.Step(1);
    EXPECT_FALSE(warns("Boncuk"));
    EXPECT_TRUE(warns("Pil"));

    Stock(100, 100);
    SelectTarget();
    Press();
    Seconds(0.3);
    // The target disappears while the trigger is held, and no Release follows. The gun itself has
    // to let go of the trigger, hide the button and end the firing state.
    game.GetEngine().Destroy(*game.GetEngine().Find("Hedef"));
    game.Step(2);
    EXPECT_EQ(game.Get("Silah.KarakterSilah.AtesEtmeTus"), false);
    EXPECT_FALSE(Shown("Canvas/AtesTusu"));
    EXPECT_EQ(game.Get("Karakter.Karakter.ates"), false);
    // The stock is read after the trigger was let go, so any difference after the half second
    // would be a shot fired without a target.
    int left = game.Pref("boncukAdeti");
    Seconds(0.5);
    EXPECT_EQ(game.Pref("boncukAdeti"), left);
}

TEST(WeaponContentTest, MissingPiecesAreReportedOnceAndNothingFires) {
    struct Case {
        const char* scene;
        const char* error;
    };
    // Each scene adds the piece the previous one lacked, so the next missing piece is reported.
    // The character component is disabled in these scenes, yet the gun gets past the first error
    // with it: the object must be active, the component need not be enabled.
    const Case cases[] = {
        {R"({"name": "x", "objects": [{"name": "Silah", "components": [{"type": "KarakterSilah"}]}]})",
         "error: KarakterSilah on \"Silah\": no active object \"Karakter\" with a Karakter (k); the gun "
         "stays idle"},
        {R"({"name": "x", "objects": [{"name": "Karakter", "components": [{"type": "Karakter", "enabled": false}]},
            {"name": "Silah", "components": [{"type": "KarakterSilah"}]}]})",
         "error: KarakterSilah on \"Silah\": Karakter.atesTusu is not set, so there is no fire button"},
        {R"({"name": "x", "objects": [
            {"name": "Karakter", "components": [{"type": "Karakter", "enabled": false, "atesTusu": "Tus"}]},
            {"name": "Tus", "components": [{"type": "AtesTusu"}]},
            {"name": "Silah", "components": [{"type": "KarakterSilah"}]}]})",
         "error: AtesTusu on \"Tus\": SilahMerkezi is not set; the fire button does nothing"},
        {R"({"name": "x", "objects": [
            {"name": "Karakter", "components": [{"type": "Karakter", "enabled": false, "atesTusu": "Tus"}]},
            {"name": "Tus", "components": [{"type": "AtesTusu", "SilahMerkezi": "Silah"}]},
            {"name": "Silah", "components": [{"type": "KarakterSilah"}]}]})",
         "error: KarakterSilah on \"Silah\": kursun (the BB template) is not set; the gun fires nothing"},
    };
    for (const Case& c : cases) {
        GameHost game(c.scene);
        ASSERT_TRUE(game.Started()) << game.StartError();
        // Both stocks, the trigger and the angle permission are set in favour of firing, so an
        // unchanged BB count points to the missing piece and not to an ordinary refusal.
        game.SetPref("boncukAdeti", 10);
        game.SetPref("pilAdeti", 10);
        game.Set("Silah.KarakterSilah.AtesEtmeTus", true);
        game.Set("Silah.KarakterSilah.aciliAtes", true);
        // Thirty frames give a message that is repeated every frame the chance to show up more
        // than once; the exact count of 1 below would then fail.
        game.Step(30);
        std::vector<std::string> log = TakeLog(game);
        EXPECT_EQ(std::count(log.begin(), log.end(), c.error), 1) << c.error;
        EXPECT_EQ(game.Pref("boncukAdeti"), 10);
    }
}

}  // namespace
