/*
 * Pairs the menu's text fields with their Turkish and English wording in one constant table and
 * hands that table out read-only. A row reaches its text through a pointer to member, which names
 * a field of Menu but no particular object, so the same table serves whichever Menu a caller
 * applies it to. Nothing here chooses a language or changes a text.
 */
#include "menus/Menu.h"

namespace kestrova {

namespace {

// Each row gives the field name, the member, the Turkish text and the English text, in that order.
// The two texts have the same type, so swapping them still compiles. For the row "sesT",
// menu.*member is that menu's sesT, to be given "Ses:" or "Sound:". Long texts are adjacent
// literals joined with nothing between them, so each piece keeps its own trailing space. Amounts
// such as "450kk" are plain text and are written once per language.
constexpr Menu::Label kLabels[] = {
    {"klasikTusT", &Menu::klasikTusT, "KLASİK", "CLASSIC"},
    {"sonsuzTusT", &Menu::sonsuzTusT, "SONSUZ", "ENDLESS"},
    {"silahMarketT", &Menu::silahMarketT, "Silah Market", "Gun Market"},
    {"malzemelerT", &Menu::malzemelerT, "Malzemeler", "Materials"},
    {"kamuT", &Menu::kamuT, "Kamuflaj", "Camouflage"},
    {"pilT", &Menu::pilT, "Piller", "Batteries"},
    {"cantaT", &Menu::cantaT, "Çantalar", "Bags"},
    {"sinirsizBB", &Menu::sinirsizBB, "Sınırsız BB\n2TL", "Unlimited BB\n2TL"},
    {"sinirsizPil", &Menu::sinirsizPil, "Sınırsız Pil\n2TL", "Unlimited Battery\n2TL"},
    {"atis500", &Menu::atis500, "500 Atış Ömürlü Pil\n450kk", "500 Shot Battery\n450kk"},
    {"atis350", &Menu::atis350, "350 Atış Ömürlü Pil\n300kk", "350 Shot Battery\n300kk"},
    {"atis125", &Menu::atis125, "125 Atış Ömürlü Pil\n100kk", "125 Shot Battery\n100kk"},
    {"kamoCanta", &Menu::kamoCanta, "Kamo Çanta\nReklamlı\n+ 200 BB\n + 300 Pil",
     "Kamo Bag\nAdvertised\n+ 200 BB\n + 300 Battery"},
    {"sirtCanta", &Menu::sirtCanta, "Sırt Çantası\n1500kk\n+350 BB\n+425 Pil",
     "Backpack\n1500kk\n+350 BB\n+425 Battery"},
    {"multiCanta", &Menu::multiCanta, "Multi-Kamo Çanta\n2 TL\n+1000 BB\n+1500 Pil",
     "Multi-Kamo Bag\n2 TL\n+1000 BB\n+1500 Battery"},
    {"belCantasi", &Menu::belCantasi, "Bel Çantası\nReklamlı\n+100 BB\n+150 Pil",
     "Shoulder Bag\nRAdvertised\n+100 BB\n+150 Battery"},
    {"bBelCantasi", &Menu::bBelCantasi, "Büyük Bel Çantası\n1250kk\n+200 BB\n+300 Pil",
     "Big Shoulder Bag\n1250kk\n+200 BB\n+300 Battery"},
    {"avciBelCantasi", &Menu::avciBelCantasi, "Avcı Bel Çantası\n2 TL\n+500 BB\n+600 Pil",
     "Avci Shoulder Bag\n2 TL\n+500 BB\n+600 Battery"},
    {"sesT", &Menu::sesT, "Ses:", "Sound:"},
    {"grafiklerT", &Menu::grafiklerT, "Grafikler:", "Graphics:"},
    {"dilT", &Menu::dilT, "Dil:", "Language:"},
    {"titreşimT", &Menu::titresimT, "Titreşim:", "Vibration:"},
    {"oyunilT", &Menu::oyunilT, "Oyun İlerlemesi:", "Game Data:"},
    {"resetDataT", &Menu::resetDataT, "Oyunu Sıfırla", "Reset"},
    {"nedirT", &Menu::nedirT, "Airsoft Nedir?", "What is Airsoft?"},
    {"nedirAciklamaT", &Menu::nedirAciklamaT,
     "Doğaya ve canlılara zarar vermeden gerçek zamanlı bir savaş simülasyonu yapan airsoft, akülü (AEG), "
     "gazlı (GBB) ya da yaylı replika silahlarla oynanan bir strateji oyunudur. Oyuncuların ekipmanları "
     "genellikle gerçeklerinin birebir aynısıdır. Sahada buna uygun bir atmosfer kurulduğunda etkinlik "
     "yüksek adrenalinli geçer. Balistik gözlük takmak zorunludur. Bu ekipmanlarla ve kurallara uyularak "
     "oynandığında airsoft, yaralanma riski en düşük sporlardan biridir.",
     "It is a kind of strategy game played with airsoft replicas, battery-powered (AEG), gas (GBB) or "
     "spring guns, that simulates real-time combat without harming nature or living things. The players' "
     "equipment is usually identical to the real items. With a matching atmosphere on the field the "
     "activity is high in adrenaline. Ballistic goggles are mandatory. With this equipment and the rules "
     "kept, it is one of the sports with the lowest risk of injury."},
    {"komutanNextT", &Menu::komutanNextT, "<< Devam etmek için dokun >>", "<< Tap to continue >>"},
};

}  // namespace

// The span takes its length from the array, so a new row reaches callers without a count to
// update.
std::span<const Menu::Label> Menu::Labels() {
    // No copy is made: the span points at kLabels, which lives as long as the program, and so do
    // the literals behind its views.
    return kLabels;
}

}  // namespace kestrova
