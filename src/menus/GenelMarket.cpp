/*
 * Sells ammunition packs and bags and keeps the stored counts, the fields and the labels in step.
 * A purchase goes through Pay first, and the goods are stored only when it returns true; the free
 * bag skips that step. ParaKontrol holds the money and shows the messages, while Prefs is the
 * lasting store that EkranYenile reads the counts back from.
 */
#include "menus/GenelMarket.h"

#include <climits>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "state/ParaKontrol.h"

namespace kestrova {

namespace {

struct Pack {
    int price;
    int count;
};
constexpr Pack kBoncukPaketleri[] = {{100, 50}, {300, 150}, {700, 350}};
constexpr Pack kPilPaketleri[] = {{100, 125}, {300, 350}, {450, 500}};

// An index outside 0 to 2 gives null, which the callers take as no purchase, before any money is
// touched.
const Pack* PackOf(const Pack (&packs)[3], int sec) {
    return sec >= 0 && sec < 3 ? &packs[sec] : nullptr;
}

// Counts have no upper bound in play, but a sum past the stored integer's range must not wrap
// round to a negative stock.
int AddCapped(int a, int b) {
    // The sum is made in the wider type, since an int overflow is undefined. 2147483600 + 350
    // would be 2147483950, so 2147483647 is returned.
    long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace

void GenelMarket::Reflect(Reflector& r) {
    r.Field("boncukT", boncukT);
    r.Field("pilT", pilT);
    r.Field("boncuk", boncuk);
    r.Field("pil", pil);
    r.Field("paraK", paraK);
    r.Field("_onCanta", _onCanta);
    r.Field("_arkaCanta", _arkaCanta);
    r.Method("BoncukSatinAl", &GenelMarket::BoncukSatinAl);
    r.Method("PilSatinAl", &GenelMarket::PilSatinAl);
    r.Method("CantaSatinAl", &GenelMarket::CantaSatinAl);
    r.Method("OnCantaSatinAl", &GenelMarket::OnCantaSatinAl);
    r.Method("BoncukDegis", &GenelMarket::BoncukDegis);
    r.Method("PilDegis", &GenelMarket::PilDegis);
    r.Method("EkranYenile", &GenelMarket::EkranYenile);
}

void GenelMarket::Start() {
    boncuk = Read("boncukAdeti");
    pil = Read("pilAdeti");
    FillLabels();
    _onCanta = Read("kOnCanta");
    _arkaCanta = Read("kArkaCanta");
}

// For `sec` 1 with 1000 in hand, Pay sends -300 to ParaDegis and 150 is added to the count. With
// 250, Pay shows message 1 and the count stays.
void GenelMarket::BoncukSatinAl(int sec) {
    const Pack* pack = PackOf(kBoncukPaketleri, sec);
    if (pack && Pay(pack->price)) {
        BoncukDegis(pack->count);
        // Money() needs no null check here, as Pay returns true only after finding the component.
        Money()->MesajVer(0);
    }
}

void GenelMarket::PilSatinAl(int sec) {
    const Pack* pack = PackOf(kPilPaketleri, sec);
    if (pack && Pay(pack->price)) {
        PilDegis(pack->count);
        Money()->MesajVer(0);
    }
}

bool GenelMarket::Pay(int price) {
    ParaKontrol* money = Money();
    if (!money) {
        return false;
    }
    if (money->para < price) {
        money->MesajVer(1);
        return false;
    }
    money->ParaDegis(-price);
    return true;
}

void GenelMarket::BoncukDegis(int adet) {
    boncuk = AddCapped(boncuk, adet);
    // The write must come before EkranYenile, which reloads both counts from the store and would
    // otherwise bring back the old number.
    Write("boncukAdeti", boncuk);
    if (ParaKontrol* money = Money()) {
        money->EkranYenile();
    }
    EkranYenile();
}

void GenelMarket::PilDegis(int adet) {
    pil = AddCapped(pil, adet);
    Write("pilAdeti", pil);
    if (ParaKontrol* money = Money()) {
        money->EkranYenile();
    }
    EkranYenile();
}

void GenelMarket::EkranYenile() {
    pil = Read("pilAdeti");
    boncuk = Read("boncukAdeti");
    FillLabels();
}

void GenelMarket::CantaSatinAl(int sec) {
    BuyBag(sec, _arkaCanta, "kArkaCanta");
}

void GenelMarket::OnCantaSatinAl(int sec) {
    BuyBag(sec, _onCanta, "kOnCanta");
}

// `owned` follows the purchase, so a lower bag tapped later in the same visit cannot replace the
// one just paid for.
void GenelMarket::BuyBag(int sec, int& owned, const char* key) {
    // The stored level is one above the button's index, which leaves 0 for no purchase yet. With
    // level 1 owned, `sec` 2 costs 1500 and stores 3; after that, `sec` 1 means level 2 and is
    // ignored.
    if (sec < 0 || sec > 2) {
        return;
    }
    int level = sec + 1;
    if (owned > level) {
        return;  // a lower bag than the one worn: ignored without a message
    }
    if (sec == 0) {
        Write(key, level);
        owned = level;
        // The free bag is already stored at this point, so a missing money component costs only
        // the message.
        if (ParaKontrol* money = Money()) {
            money->MesajVer(0);
        }
        return;
    }
    if (Pay(kCantaFiyati)) {
        Write(key, level);
        owned = level;
        Money()->MesajVer(0);
    }
}

ParaKontrol* GenelMarket::Money() {
    // The component is looked up on this object only while `paraK` is empty, and then kept.
    // Callers must expect null.
    if (!paraK) {
        paraK = Owner().GetComponent<ParaKontrol>();
    }
    if (!paraK) {
        GetEngine().GetLog().Error("GenelMarket: no ParaKontrol (paraK); nothing can be bought");
    }
    return paraK.Get();
}

int GenelMarket::Read(const char* key) const {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    return prefs ? prefs->GetInt(key) : 0;
}

void GenelMarket::Write(const char* key, int value) {
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt(key, value);
    }
}

void GenelMarket::FillLabels() {
    if (Text* t = boncukT.Get()) {
        t->text = ": " + std::to_string(boncuk);
    }
    if (Text* t = pilT.Get()) {
        t->text = ": " + std::to_string(pil);
    }
}

}  // namespace kestrova
