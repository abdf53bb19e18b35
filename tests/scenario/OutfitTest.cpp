/*
 * Follows one purchase from the main menu into a level, driving the real interface with clicks and
 * a swipe and reading results from labels, stored keys and object visibility. Steps depend on each
 * other: the money must be set before buying, and the list must be scrolled before the helmet can
 * be tapped. Menu and level run on the same host, so what the shop stores is what the level
 * dresses the character from.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameHost.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

namespace kestrova {
namespace {

using test::GameHost;

constexpr const char* kPage = "MenuUI/KarakterMenu/";
constexpr const char* kHeads = "MenuUI/KarakterMenu/Listeler/BasListe/Liste";

// A player opens the outfit shop from the main menu, tries on a vest and a helmet by tapping their
// pictures, buys both with one tap and finds them worn on the practice range.
TEST(OutfitTest, AnOutfitBoughtInTheShopIsWornInTheLevel) {
    GameHost game("scenes/menu.json");
    ASSERT_TRUE(game.Started()) << game.StartError();
    game.Step(2);
    // Enough for both pieces at 6000 together, leaving 500 for the later checks.
    game.SetPref("para", 6500);
    game.Call("Sistem.ParaKontrol.EkranYenile");
    auto click = [&](const std::string& path) { game.Ok({{"cmd", "click"}, {"path", path}}); };
    auto shown = [&](const std::string& path) { return game.Object(path)["activeInHierarchy"].get<bool>(); };
    auto price = [&] { return game.Get(std::string(kPage) + "SatinAl/Fiyat.Text.text"); };

    click("MenuUI/AnaMenu/Market");
    click("MenuUI/MarketMenu/Kiyafet");
    game.Step(2);
    ASSERT_TRUE(shown(kPage));
    EXPECT_FALSE(shown(std::string(kPage) + "SatinAl")) << "nothing tried on yet";

    click(std::string(kPage) + "Govde");
    game.Step(1);
    click(std::string(kPage) + "Listeler/GovdeListe/Liste/Icerik/kafa4");
    EXPECT_EQ(price(), "1200kk");

    click(std::string(kPage) + "Kafa");
    game.Step(1);
    const std::string head = std::string(kHeads) + "/Icerik/kafa24";
    // Ask is used because a refusal is the expected answer here, and its ok field is what gets
    // checked.
    EXPECT_FALSE(game.Ask({{"cmd", "click"}, {"path", head}})["ok"].get<bool>())
        << "row seven lies below the list's end before it is scrolled";
    // A finger swipes the list upwards.
    float x = 1020, y = 330;
    // The finger goes down at 330 and rises 25 a frame for 12 frames, ending at 630. It is lifted
    // at that same point, so the release adds no movement.
    game.Ok({{"cmd", "pointer"}, {"down", true}, {"x", x}, {"y", y}});
    for (int i = 1; i <= 12; ++i) {
        game.Ok({{"cmd", "pointer"}, {"down", true}, {"x", x}, {"y", y + 25 * i}});
        game.Step(1);
    }
    game.Ok({{"cmd", "pointer"}, {"down", false}, {"x", x}, {"y", y + 300}});
    game.Step(2);
    EXPECT_GT(game.Get(std::string(kHeads) + ".ScrollView.position").get<float>(), 200);
    click(head);
    // The price covers everything tried on: 1200 for the vest plus 4800 for the helmet.
    EXPECT_EQ(price(), "6000kk");
    EXPECT_FALSE(shown(std::string(kPage) + "UyariSimge")) << "head 24 has eye protection";
    EXPECT_TRUE(shown(head + "/Kilit"));

    click(std::string(kPage) + "SatinAl");
    EXPECT_EQ(game.Pref("para"), 500);
    EXPECT_EQ(game.Get("MenuUI/Para/ParaT.Text.text"), " :500");
    // kBas and kBeden hold the numbers of the worn pieces, while bas24 and beden4 each mark one
    // piece as bought.
    EXPECT_EQ(game.Pref("kBas"), 24);
    EXPECT_EQ(game.Pref("kBeden"), 4);
    EXPECT_EQ(game.Pref("bas24"), 1);
    EXPECT_EQ(game.Pref("beden4"), 1);
    EXPECT_FALSE(shown(head + "/Kilit"));
    EXPECT_FALSE(shown(std::string(kPage) + "SatinAl"));
    click(std::string(kPage) + "Geri");
    EXPECT_TRUE(shown("MenuKarakter/Beden04")) << "leaving the shop keeps what was bought";

    std::string error;
    // Loading inside the running host keeps the stored keys, which a check of the worn outfit
    // relies on.
    ASSERT_TRUE(game.GetEngine().Scenes().LoadNowFromFile("scenes/range.json", error)) << error;
    game.Step(2);
    const std::string model = "KarakterHepsi/Karakter/karakterModel/";
    EXPECT_TRUE(shown(model + "Beden04"));
    // The other body and head must be hidden too, otherwise two models would show at once.
    EXPECT_FALSE(shown(model + "Beden06"));
    EXPECT_TRUE(shown(model + "hips/spine/chest/neck/head/Bas24"));
    EXPECT_FALSE(shown(model + "hips/spine/chest/neck/head/Bas00"));
    EXPECT_EQ(game.Get("KarakterHepsi/SistemKontrol.ParaKontrol.para"), 500);
}

}  // namespace
}  // namespace kestrova
