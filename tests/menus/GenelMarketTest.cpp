/*
 * Buys packs and bags from the supplies shop and checks the stored numbers, the counters on the
 * page and the message. A test first calls Open with the starting amounts, then calls an operation
 * of Sistem.GenelMarket with the number of an offer, as a tap would. The state stays from call to
 * call until the next Open, so a second call in the same case meets what the first one left.
 */
#include "ShopFixture.h"

namespace kestrova::test {
namespace {

const std::string kMarket = "Sistem.GenelMarket.";
const std::string kRefused = "Yeterli paranız bulunmamaktadır.";
const std::string kSold = "Satın alma başarılı.";

using SuppliesMarket = MenuShop;

// Every pack sells at exactly its price and is refused one below it.
TEST_F(SuppliesMarket, PacksSellAtTheirPriceAndAreRefusedBelowIt) {
    struct Case {
        const char* operation;
        int sec;
        int price;
        int count;
        const char* key;
    };
    const Case cases[] = {
        {"BoncukSatinAl", 0, 100, 50, "boncukAdeti"},  {"BoncukSatinAl", 1, 300, 150, "boncukAdeti"},
        {"BoncukSatinAl", 2, 700, 350, "boncukAdeti"}, {"PilSatinAl", 0, 100, 125, "pilAdeti"},
        {"PilSatinAl", 1, 300, 350, "pilAdeti"},       {"PilSatinAl", 2, 450, 500, "pilAdeti"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(c.sec));
        Open({{"para", c.price}, {"boncukAdeti", 125}, {"pilAdeti", 250}});
        // Open stored 125 for boncukAdeti and 250 for pilAdeti, so the largest BoncukSatinAl pack
        // has to end at 125 + 350 = 475.
        int before = game.Pref(c.key);
        game.Call(kMarket + c.operation, {c.sec});
        EXPECT_EQ(Money(), 0);
        EXPECT_EQ(game.Pref("para"), 0);
        EXPECT_EQ(game.Pref(c.key), before + c.count);
        EXPECT_EQ(Message(), kSold);

        game.Call("Sistem.ParaKontrol.MesajKapat");
        // The first purchase spent all the money, so this one must add nothing and must not take
        // the money below 0.
        game.Call(kMarket + c.operation, {c.sec});
        EXPECT_EQ(game.Pref(c.key), before + c.count) << "the second one is refused";
        EXPECT_EQ(Money(), 0);
        EXPECT_EQ(Message(), kRefused);
    }
}

// The counter has to follow the purchase without reopening the page: 250 + 125 gives 375, while
// the other counter stays at 125.
TEST_F(SuppliesMarket, ABatteryPackOnANewInstallationShowsTheNewCharge) {
    Open({{"para", 100}, {"boncukAdeti", 125}, {"pilAdeti", 250}});
    EXPECT_EQ(TextOf("MenuUI/GenelMenu/Sayaclar/PilT"), ": 250");
    game.Call(kMarket + "PilSatinAl", {0});
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(TextOf("MenuUI/GenelMenu/Sayaclar/PilT"), ": 375");
    EXPECT_EQ(TextOf("MenuUI/GenelMenu/Sayaclar/BoncukT"), ": 125");
    EXPECT_EQ(TextOf("MenuUI/Para/ParaT"), " :0");
}

// Bag offers: the level they set, what they cost, and no BB or battery change whatever happens.
TEST_F(SuppliesMarket, BagsSetTheirLevelAndNothingElse) {
    struct Case {
        const char* what;
        const char* operation;
        // Offers tapped one after the other in the same visit. An offer's number is one less than
        // the level it sets, so {2} asks for level 3.
        std::vector<int> secs;
        const char* key;
        int owned;
        int money;
        int level;
        int moneyAfter;
        std::string message;
    };
    const Case cases[] = {
        {"free back bag", "CantaSatinAl", {0}, "kArkaCanta", 0, 50, 1, 50, kSold},
        {"below the owned level", "CantaSatinAl", {1}, "kArkaCanta", 3, 5000, 3, 5000, ""},
        {"free bag below the owned level", "OnCantaSatinAl", {0}, "kOnCanta", 2, 5000, 2, 5000, ""},
        {"front level 3 twice", "OnCantaSatinAl", {2, 2}, "kOnCanta", 0, 3000, 3, 0, kSold},
        {"too little money", "OnCantaSatinAl", {1}, "kOnCanta", 1, 1499, 1, 1499, kRefused},
        {"no such offer", "CantaSatinAl", {3, -1}, "kArkaCanta", 0, 5000, 0, 5000, ""},
        // The paid bag stays: the free one below it, tapped after it in the same visit, is ignored.
        {"a lower bag after a higher one", "CantaSatinAl", {2, 0}, "kArkaCanta", 0, 1500, 3, 0, kSold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open({{"para", c.money}, {c.key, c.owned}, {"boncukAdeti", 125}, {"pilAdeti", 250}});
        for (int sec : c.secs) {
            game.Call(kMarket + c.operation, {sec});
        }
        EXPECT_EQ(game.Pref(c.key), c.level);
        EXPECT_EQ(game.Pref("para"), c.moneyAfter);
        // A tap that is ignored writes no message. After {2, 2} the first tap has spent all 3000,
        // and the text is still kSold, not kRefused, because the level is already owned.
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(game.Pref("boncukAdeti"), 125);
        EXPECT_EQ(game.Pref("pilAdeti"), 250);
    }
}

}  // namespace
}  // namespace kestrova::test
