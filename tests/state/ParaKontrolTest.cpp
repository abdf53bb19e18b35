/*
 * Checks the money display against a real game host: the first-run grant, storing of changes, and
 * the timed message panel. Each test gets a fresh host from the fixture, which loads the inline
 * scene and steps one frame so the display has set itself up. Tests then act through operation
 * calls and stored keys, and read results back from labels, fields and keys. Message tests depend
 * on stepped game time, so the order of calls and steps is part of what they check.
 */
#include <string>
#include <utility>

#include "game/GameHost.h"
#include "platform/core/Engine.h"

using namespace kestrova;
using namespace kestrova::test;

namespace {

// A money display as a menu has it: the label, a hidden message panel with its text, and a second
// display, hidden, to show what a later scene start does.
const char* const kScene = R"({"name": "money", "objects": [
  {"name": "Sistem", "components": [
     {"type": "AudioSource", "playOnAwake": false},
     {"type": "ParaKontrol", "paraT": "ParaT", "bilgiInfo": "Bilgi", "infoText": "Bilgi/InfoText",
      "basarisiz": "FailBeep"}]},
  {"name": "ParaT", "components": [{"type": "Text"}]},
  {"name": "Bilgi", "active": false, "children": [
     {"name": "InfoText", "components": [{"type": "Text", "text": "eski"}]}]},
  {"name": "Sonraki", "active": false, "components": [
     {"type": "ParaKontrol", "paraT": "SonrakiT", "bilgiInfo": "Bilgi", "infoText": "Bilgi/InfoText"}]},
  {"name": "SonrakiT", "components": [{"type": "Text"}]}
]})";

class ParaKontrolTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(1);
    }
    bool PanelShown() { return game.Object("Bilgi")["active"].get<bool>(); }
    void Message(int mesaj) { game.Call("Sistem.ParaKontrol.MesajVer", {mesaj}); }
    // Frames of 1/60 s of game time.
    void Seconds(double s) { game.Step(static_cast<int>(s * 60 + 0.5)); }

    GameHost game{kScene};
};

TEST_F(ParaKontrolTest, FirstStartGrantsTheStartingStockOnceAndShowsTheMoney) {
    const std::pair<const char*, int> grant[] = {
        {"para", 100}, {"boncukAdeti", 125}, {"pilAdeti", 250}, {"kSilah", 23}, {"kBeden", 6}, {"silah23", 1},
        {"bas0", 1},   {"beden6", 1},        {"bacak0", 1},     {"kamu0", 1},   {"ilkMi", 1},
    };
    // The values are read from the stored keys, not from the component, so this shows that the
    // grant was written out.
    for (const auto& [key, value] : grant) {
        EXPECT_EQ(game.Pref(key), value) << key;
    }
    EXPECT_EQ(game.Pref("kBas"), 0) << "the selected head stays at the default";
    EXPECT_EQ(game.Get("ParaT.Text.text"), " :100");
    EXPECT_EQ(game.Get("Sistem.ParaKontrol.para"), 100);

    // A later set-up finds the grant made and only reads the money.
    game.SetPref("para", 40);
    // The 3 differs from the granted 125, so a second grant would be visible here.
    game.SetPref("boncukAdeti", 3);
    game.Set("Sonraki.active", true);
    game.Step(1);
    EXPECT_EQ(game.Get("SonrakiT.Text.text"), " :40");
    EXPECT_EQ(game.Pref("boncukAdeti"), 3);
}

TEST_F(ParaKontrolTest, ChangesAreStoredAtOnceAndARefreshPicksUpAnOutsideWrite) {
    // The field, the key and the label are checked separately because the change has to reach all
    // three: 100 - 30 = 70.
    game.Call("Sistem.ParaKontrol.ParaDegis", {-30});
    EXPECT_EQ(game.Get("Sistem.ParaKontrol.para"), 70);
    EXPECT_EQ(game.Pref("para"), 70);
    EXPECT_EQ(game.Get("ParaT.Text.text"), " :70");

    game.SetPref("para", 200);
    game.Call("Sistem.ParaKontrol.EkranYenile");
    EXPECT_EQ(game.Get("ParaT.Text.text"), " :200");
    // This shows that the refresh updated the amount held by the component and not just the label:
    // 200 - 50 = 150, while a stale 70 would give 20.
    game.Call("Sistem.ParaKontrol.ParaDegis", {-50});
    EXPECT_EQ(game.Pref("para"), 150);

    game.Call("Sistem.ParaKontrol.ParaDegis", {-170});
    EXPECT_EQ(game.Get("ParaT.Text.text"), " :-20") << "never clamped: the caller tests para first";
}

TEST_F(ParaKontrolTest, MessagesShowTheirTextAndColourInTheLanguage) {
    struct Case {
        int dil;
        int mesaj;
        const char* text;
        Json colour;
    };
    const Json red = Json::array({1.0, 0.0, 0.0, 1.0});
    const Json white = Json::array({1.0, 1.0, 1.0, 1.0});
    // Message 1 is the red refusal and 0 the white success. The last row shows that colour is set
    // even when no text matches the language.
    const Case cases[] = {
        {0, 1, "Yeterli paranız bulunmamaktadır.", red},
        {1, 1, "You don't have enough money.", red},
        {0, 0, "Satın alma başarılı.", white},
        {1, 0, "The purchase is successful.", white},
        {2, 1, "eski", red},  // another language keeps the scene's text
    };
    for (const Case& c : cases) {
        // Panel and text are put back before each case, so a result left by the previous one
        // cannot pass for this one.
        game.Set("Bilgi.active", false);
        game.Set("Bilgi/InfoText.Text.text", "eski");
        game.SetPref("dil", c.dil);
        Message(c.mesaj);
        EXPECT_TRUE(PanelShown()) << c.dil << "/" << c.mesaj;
        EXPECT_EQ(game.Get("Bilgi/InfoText.Text.text"), c.text) << c.dil << "/" << c.mesaj;
        EXPECT_EQ(game.Get("Bilgi/InfoText.Text.color"), c.colour) << c.dil << "/" << c.mesaj;
    }
}

// Hidings are not cancelled by a newer message. Shown at 0 s and 1 s, the messages hide at 2 s and
// 3 s: the panel is up at 1.95 s, gone at 2.05 s and still gone at 3.05 s.
TEST_F(ParaKontrolTest, EachMessageHidesThePanelTwoSecondsLater) {
    Message(1);
    Seconds(1);
    Message(0);
    Seconds(0.95);
    EXPECT_TRUE(PanelShown());
    Seconds(0.1);
    EXPECT_FALSE(PanelShown()) << "the first message's hiding, 1 s after the second was shown";
    Seconds(1);
    EXPECT_FALSE(PanelShown());

    // An unknown message shows nothing but still hides what another message showed meanwhile.
    Message(2);
    EXPECT_FALSE(PanelShown());
    Seconds(1);
    Message(0);
    // The unknown message came 2.05 s before this check, so its hiding is due, while that of
    // message 0 is still 0.95 s away.
    Seconds(1.05);
    EXPECT_FALSE(PanelShown());
}

TEST_F(ParaKontrolTest, APauseHoldsTheMessage) {
    // With time scale 0 the five seconds of frames add no game time, so the two seconds only begin
    // to count once the scale is 1 again.
    game.GetEngine().GetTime().SetTimeScale(0);
    Message(0);
    Seconds(5);
    EXPECT_TRUE(PanelShown());
    game.GetEngine().GetTime().SetTimeScale(1);
    Seconds(1.95);
    EXPECT_TRUE(PanelShown());
    Seconds(0.1);
    EXPECT_FALSE(PanelShown());
}

}  // namespace
