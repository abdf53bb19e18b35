/*
 * Plays the outfit shop inside the real menu scene: trying items on, paying for them, wearing
 * owned ones and leaving without buying. Taps go to the item operations of Sistem.KarakterMenu,
 * which change the shown character and the total; Kaydet then stores the outfit and takes the
 * money. The tests compare three places that have to agree: the shop's fields, the objects in the
 * scene and the stored preferences.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameHost.h"

namespace kestrova {
namespace {

using test::GameHost;

constexpr const char* kShop = "Sistem.KarakterMenu.";
constexpr const char* kHead = "MenuKarakter/hips/spine/chest/neck/head/";
constexpr const char* kLists = "MenuUI/KarakterMenu/Listeler/";

// The menu after its first start (the first-run grant made), with the outfit shop open.
class KarakterMenuTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The first two frames let the menu
    // start and make its grant; only then does option 8 open the shop.
    void SetUp() override {
        ASSERT_TRUE(game.Started()) << game.StartError();
        game.Step(2);
        game.Call("Sistem.Menu.Menucu", {8});
        game.Step(2);
    }

    bool Active(const std::string& path) { return game.Object(path)["active"].get<bool>(); }
    int Shop(const std::string& field) { return game.Get(kShop + field).get<int>(); }
    void Tap(const std::string& operation, int item) { game.Call(kShop + operation, {item}); }
    // The menu is already running when the amount is stored, so ParaKontrol is called afterwards
    // to take it up.
    void SetMoney(int money) {
        game.SetPref("para", money);
        game.Call("Sistem.ParaKontrol.EkranYenile");
    }
    // Opens a category's list (menu options 24 to 27), so that its buttons are made.
    void OpenList(int option) {
        game.Call("Sistem.Menu.Menucu", {option});
        game.Step(2);
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own host.
    GameHost game{"scenes/menu.json"};
};

TEST_F(KarakterMenuTest, ANewInstallationWearsTheGrantedOutfitWithNothingToBuy) {
    EXPECT_EQ(Shop("_bas"), 0);
    EXPECT_EQ(Shop("_beden"), 6);
    EXPECT_TRUE(Active("MenuKarakter/Beden06"));
    EXPECT_FALSE(Active("MenuKarakter/Beden00"));
    EXPECT_TRUE(Active(std::string(kHead) + "Bas00"));
    EXPECT_FALSE(Active("MenuUI/KarakterMenu/SatinAl"));
    EXPECT_FALSE(Active("MenuUI/KarakterMenu/UyariSimge")) << "only a head tap sets the warning";
    // These prices fit 300 for each step in the item number (7 x 300 = 2100), and the last head
    // fits 200 (51 x 200 = 10200).
    EXPECT_EQ(game.Pref("bedenFiyat7"), 2100);
    EXPECT_EQ(game.Pref("kamuFiyat7"), 2100);
    EXPECT_EQ(game.Pref("basFiyat51"), 10200);
}

TEST_F(KarakterMenuTest, TryingOnPricesWhatIsNotOwnedAndOwnedItemsCostNothing) {
    Tap("BedenTusu", 4);
    EXPECT_EQ(Shop("ToplamFiyat"), 1200);
    EXPECT_EQ(game.Get("MenuUI/KarakterMenu/SatinAl/Fiyat.Text.text"), "1200kk");
    Tap("BacakTusu", 2);
    // The total adds up over the categories: 1200 for the body and 1000 for the trousers.
    EXPECT_EQ(game.Get("MenuUI/KarakterMenu/SatinAl/Fiyat.Text.text"), "2200kk");
    EXPECT_TRUE(Active("MenuUI/KarakterMenu/SatinAl"));
    EXPECT_FALSE(Active("MenuUI/KarakterMenu/SatinAl/Giy"));
    EXPECT_TRUE(Active("MenuKarakter/Beden04"));
    EXPECT_FALSE(Active("MenuKarakter/Beden06"));

    // Body 6 and trousers 0 are already owned. Going back to them must take both prices off the
    // total again, and the button then offers Giy with an empty price.
    Tap("BedenTusu", 6);
    Tap("BacakTusu", 0);
    EXPECT_EQ(Shop("ToplamFiyat"), 0);
    EXPECT_EQ(game.Get("MenuUI/KarakterMenu/SatinAl/Fiyat.Text.text"), "");
    EXPECT_TRUE(Active("MenuUI/KarakterMenu/SatinAl/Giy")) << "wearing owned items is offered for free";
}

TEST_F(KarakterMenuTest, NumbersPastEitherEndOfAListWrapAround) {
    // Heads run from 0 to 51 and patterns from 0 to 7, so -1 leads to the last item and 52 to the
    // first.
    Tap("BasTusu", -1);
    EXPECT_EQ(Shop("_bas"), 51);
    Tap("BasTusu", 52);
    EXPECT_EQ(Shop("_bas"), 0);
    Tap("MaterialTusu", -1);
    EXPECT_EQ(Shop("_materiaL"), 7);
}

TEST_F(KarakterMenuTest, MoneyEqualToTheTotalIsRefusedAndOneMoreBuys) {
    // Option 26 opens GovdeListe. Until then the entry kafa4 with its lock has not been made and
    // could not be looked up.
    OpenList(26);
    const std::string lock = std::string(kLists) + "GovdeListe/Liste/Icerik/kafa4/Kilit";
    ASSERT_TRUE(Active(lock));
    // The refusal has to come first: once body 4 is bought it costs nothing, and the second round
    // would no longer test the price. With 1200 the purchase fails, with 1201 it goes through and
    // leaves 1.
    for (int money : {1200, 1201}) {
        SCOPED_TRACE(money);
        SetMoney(money);
        // In the second round the body is already tried on. Tapping it again must not add its
        // price twice, or 1201 would not be enough.
        Tap("BedenTusu", 4);
        game.Call(std::string(kShop) + "Kaydet");
        bool bought = money > 1200;
        EXPECT_EQ(game.Pref("para"), bought ? 1 : 1200);
        EXPECT_EQ(game.Pref("kBeden"), bought ? 4 : 6);
        EXPECT_EQ(game.Pref("beden4"), bought ? 1 : 0);
        EXPECT_EQ(Active(lock), !bought);
        EXPECT_EQ(Active("MenuUI/KarakterMenu/SatinAl"), !bought);
        EXPECT_EQ(game.Get("MenuUI/BilgiInfo/InfoText.Text.text"),
                  bought ? "Satın alma başarılı." : "Yeterli paranız bulunmamaktadır.");
        EXPECT_TRUE(Active("MenuKarakter/Beden04")) << "a refused purchase leaves the tried-on items shown";
    }
}

TEST_F(KarakterMenuTest, WearingOwnedItemsNeedsNoMoney) {
    // An item counts as owned when its own key holds 1, so writing the key stands for an earlier
    // purchase.
    game.SetPref("beden2", 1);
    SetMoney(0);
    Tap("BedenTusu", 2);
    // Money and total are both 0 here. A paid purchase is refused when the two are equal, so
    // wearing owned items must not go through that comparison.
    ASSERT_EQ(Shop("ToplamFiyat"), 0);
    game.Call(std::string(kShop) + "Kaydet");
    EXPECT_EQ(game.Pref("kBeden"), 2);
    EXPECT_EQ(game.Pref("para"), 0);
}

TEST_F(KarakterMenuTest, LeavingAfterTryingOnPutsTheStoredOutfitBackAndStoresNothing) {
    SetMoney(5000);
    Tap("BedenTusu", 4);
    Tap("BasTusu", 5);
    Tap("MaterialTusu", 3);
    // Option 9 leaves the shop without Kaydet, so what was tried on has to be undone on the
    // character as well as in the fields.
    game.Call("Sistem.Menu.Menucu", {9});
    EXPECT_EQ(Shop("_beden"), 6);
    EXPECT_EQ(Shop("_bas"), 0);
    EXPECT_TRUE(Active("MenuKarakter/Beden06"));
    EXPECT_FALSE(Active("MenuKarakter/Beden04"));
    EXPECT_FALSE(Active(std::string(kHead) + "Bas05"));
    EXPECT_EQ(game.Get("MenuKarakter/Beden06/m_hips/m_spine/karin.MeshRenderer.material"), "kamu_00");
    EXPECT_EQ(game.Pref("para"), 5000);
    for (const char* key : {"beden4", "bas5", "kamu3"}) {
        EXPECT_EQ(game.Pref(key), 0) << key;
    }

    game.Call("Sistem.Menu.Menucu", {8});
    EXPECT_EQ(Shop("ToplamFiyat"), 0) << "the price of what was taken off is not charged later";
    EXPECT_FALSE(Active("MenuUI/KarakterMenu/SatinAl"));
    // Saving right after coming back has nothing to charge for; a total left over from the last
    // visit would show up here as missing money.
    game.Call(std::string(kShop) + "Kaydet");
    EXPECT_EQ(game.Pref("para"), 5000);
}

TEST_F(KarakterMenuTest, OnlyHeadsWithoutEyeProtectionRaiseTheWarning) {
    struct Case {
        int head;
        bool warned;
    };
    // The expected answer changes with each tap, so a sign that stays on or stays off fails at the
    // next case. Heads 23 and 24 are neighbours with different answers, which a simple limit on
    // the number has to get right.
    for (Case c : {Case{23, true}, Case{24, false}, Case{51, true}, Case{1, false}, Case{0, true}}) {
        Tap("BasTusu", c.head);
        EXPECT_EQ(Active("MenuUI/KarakterMenu/UyariSimge"), c.warned) << c.head;
    }
}

TEST_F(KarakterMenuTest, APatternColoursTheFabricOfEveryModelOfTheMenuCharacter) {
    Tap("MaterialTusu", 2);
    EXPECT_EQ(Shop("kamFiyat"), 600);
    // The character wears head 0, so both of these heads are hidden. In the shop they still have
    // to take the pattern, unlike the models of a character shown without it.
    for (const char* fabric : {"Bas10/bere", "Bas01/sapka"}) {
        EXPECT_EQ(game.Get(std::string(kHead) + fabric + ".MeshRenderer.material"), "kamu_02") << fabric;
    }
    EXPECT_EQ(game.Get("MenuKarakter/Beden01/m_hips/m_spine/karin.MeshRenderer.material"), "kamu_02")
        << "models not worn take the pattern too";
    EXPECT_EQ(game.Get("MenuKarakter/Bacak03/m_hips/kalca.MeshRenderer.material"), "kamu_02");
    EXPECT_EQ(game.Get(std::string(kHead) + "Bas01/gozlukCam.MeshRenderer.material"), "outfit_lens")
        << "lenses, straps and buckles keep their own colour";
}

}  // namespace
}  // namespace kestrova
