/*
 * Runs the outfit shop: items are tried on freely, priced as they are shown, and paid for and
 * stored together. `Start` puts on the stored outfit and writes the price keys that `Due` reads
 * later. Each `...Tusu` method then wraps the requested number, shows the item and updates the
 * amount due for its kind, which `ToplamFiyatHesapla` adds up for the buy button. `Kaydet` charges
 * that total and stores the choice, while `EskiHalineGetir` drops it and returns to the stored
 * outfit.
 */
#include "menus/outfits/KarakterMenu.h"

#include <algorithm>
#include <string>

#include "menus/TusSesiCal.h"
#include "menus/outfits/ItemListele.h"
#include "menus/outfits/OutfitModels.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "state/ParaKontrol.h"

namespace kestrova {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

// Builds numbered keys: `Key("bas", 3)` is "bas3", the ownership flag of head 3, and
// `Key("basFiyat", 3)` is "basFiyat3", its price.
std::string Key(std::string_view family, int n) {
    return std::string(family) + std::to_string(n);
}

}  // namespace

void KarakterMenu::Reflect(Reflector& r) {
    r.Field("bas", bas);
    r.Field("beden", beden);
    r.Field("bacak", bacak);
    r.Field("onCanta", onCanta);
    r.Field("arkaCanta", arkaCanta);
    r.Field("_bas", _bas);
    r.Field("_beden", _beden);
    r.Field("_bacak", _bacak);
    r.Field("_onCanta", _onCanta);
    r.Field("_arkaCanta", _arkaCanta);
    r.Field("_materiaL", _materiaL);
    r.Field("materiaL", materiaL);
    r.Field("paraK", paraK);
    r.Field("satinAlmaText", satinAlmaText);
    r.Field("basFiyat", basFiyat);
    r.Field("bacakFiyat", bacakFiyat);
    r.Field("bedenFiyat", bedenFiyat);
    r.Field("kamFiyat", kamFiyat);
    r.Field("ToplamFiyat", ToplamFiyat);
    r.Field("basListe", basListe);
    r.Field("govdeListe", govdeListe);
    r.Field("bacakListe", bacakListe);
    r.Field("matListe", matListe);
    r.Field("satinAlmaTus", satinAlmaTus);
    r.Field("satinalmaImg", satinalmaImg);
    r.Field("uyariSimge", uyariSimge);
    r.Field("yasakliBaslar", yasakliBaslar);
    r.Method("BasTusu", &KarakterMenu::BasTusu);
    r.Method("BedenTusu", &KarakterMenu::BedenTusu);
    r.Method("BacakTusu", &KarakterMenu::BacakTusu);
    r.Method("MaterialTusu", &KarakterMenu::MaterialTusu);
    r.Method("Kaydet", &KarakterMenu::Kaydet);
    r.Method("EskiHalineGetir", &KarakterMenu::EskiHalineGetir);
    r.Method("Giydir", &KarakterMenu::Giydir);
    r.Method("BasBelirle", &KarakterMenu::BasBelirle);
    r.Method("BedenBelirle", &KarakterMenu::BedenBelirle);
    r.Method("BacakBelirle", &KarakterMenu::BacakBelirle);
    r.Method("OnCantaBelirle", &KarakterMenu::OnCantaBelirle);
    r.Method("ArkaCantaBelirle", &KarakterMenu::ArkaCantaBelirle);
    r.Method("MaterialBelirle", &KarakterMenu::MaterialBelirle);
    r.Method("Fiyatlar", &KarakterMenu::Fiyatlar);
    r.Method("BasSatinAlmaKontrol", &KarakterMenu::BasSatinAlmaKontrol);
    r.Method("BedenSatinAlmaKontrol", &KarakterMenu::BedenSatinAlmaKontrol);
    r.Method("BacakSatinAlmaKontrol", &KarakterMenu::BacakSatinAlmaKontrol);
    r.Method("KamufSatinAlmaKontrol", &KarakterMenu::KamufSatinAlmaKontrol);
    r.Method("ToplamFiyatHesapla", &KarakterMenu::ToplamFiyatHesapla);
}

void KarakterMenu::Start() {
    ReadWorn();
    Giydir();
    Fiyatlar();
    // Replaces whatever the reflected field held with the component on this same object. If there
    // is none, `Kaydet` returns before changing anything.
    paraK = Owner().GetComponent<ParaKontrol>();
    if (!paraK) {
        GetEngine().GetLog().Error("KarakterMenu on \"" + Owner().Name() +
                                   "\": no ParaKontrol beside it; purchases are refused");
    }
    Show(satinAlmaTus, false);
    // The built-in list overrides values loaded through reflection, so edits to the reflected
    // field do not last past this point.
    yasakliBaslar.assign(std::begin(kYasakliBaslar), std::end(kYasakliBaslar));
}

// Overwrites the tried-on numbers with the stored ones, or with 0 for each kind when there is no
// Prefs module.
void KarakterMenu::ReadWorn() {
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    Log& log = GetEngine().GetLog();
    auto read = [&](const char* key, size_t count) {
        return CheckedItem(prefs ? prefs->GetInt(key) : 0, count, "KarakterMenu", key, log);
    };
    _bas = read("kBas", bas.size());
    _beden = read("kBeden", beden.size());
    _bacak = read("kBacak", bacak.size());
    _onCanta = read("kOnCanta", onCanta.size());
    _arkaCanta = read("kArkaCanta", arkaCanta.size());
    _materiaL = read("kMaterial", materiaL.size());
}

void KarakterMenu::Giydir() {
    BasBelirle(_bas);
    BedenBelirle(_beden);
    BacakBelirle(_bacak);
    OnCantaBelirle(_onCanta);
    ArkaCantaBelirle(_arkaCanta);
    // The pattern goes last because `MaterialBelirle` treats only the bags that are active, which
    // the two bag calls above decide.
    MaterialBelirle(_materiaL);
}

// The amounts due go with the tried-on items: left standing, the next tap of the buy button would
// charge them for the stored outfit.
void KarakterMenu::EskiHalineGetir() {
    ReadWorn();
    Giydir();
    basFiyat = bacakFiyat = bedenFiyat = kamFiyat = 0;
    ToplamFiyatHesapla();
    // Has to follow `ToplamFiyatHesapla`, which switches the button on even when the total is 0.
    Show(satinAlmaTus, false);
}

void KarakterMenu::BasBelirle(int a) {
    WearOnly(bas, a);
}

void KarakterMenu::BedenBelirle(int a) {
    WearOnly(beden, a);
}

void KarakterMenu::BacakBelirle(int a) {
    WearOnly(bacak, a);
}

void KarakterMenu::OnCantaBelirle(int a) {
    WearOnly(onCanta, a);
}

void KarakterMenu::ArkaCantaBelirle(int a) {
    WearOnly(arkaCanta, a);
}

// Every head, body and legs model takes the pattern, worn or not, so trying another item on shows
// it in the chosen pattern at once; of the bags only the worn ones.
void KarakterMenu::MaterialBelirle(int say) {
    // An invalid number, or any number when `materiaL` is empty, leaves the present pattern in
    // place.
    if (say < 0 || static_cast<size_t>(say) >= materiaL.size()) {
        return;
    }
    Material* pattern = materiaL[static_cast<size_t>(say)].Get();
    for (const std::vector<Ref<GameObject>>* models : {&bacak, &beden, &bas}) {
        for (const Ref<GameObject>& model : *models) {
            if (GameObject* m = model.Get()) {
                SetPattern(*m, materiaL, pattern);
            }
        }
    }
    for (const std::vector<Ref<GameObject>>* models : {&arkaCanta, &onCanta}) {
        for (const Ref<GameObject>& model : *models) {
            GameObject* m = model.Get();
            if (m && m->ActiveSelf()) {
                SetPattern(*m, materiaL, pattern);
            }
        }
    }
}

// Writes each price as item number times a unit price, so body 3 costs 3 * 300 = 900 and item 0 of
// each kind is free. The keys are rewritten at each start, so a price is changed here and not in
// the stored data.
void KarakterMenu::Fiyatlar() {
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    if (!prefs) {
        return;
    }
    auto write = [prefs](std::string_view family, size_t count, int price) {
        for (size_t n = 0; n < count; ++n) {
            prefs->SetInt(Key(family, static_cast<int>(n)), static_cast<int>(n) * price);
        }
    };
    write("basFiyat", bas.size(), 200);
    write("bacakFiyat", bacak.size(), 500);
    write("bedenFiyat", beden.size(), 300);
    write("kamuFiyat", materiaL.size(), 300);
}

// The sound is optional: without a `TusSesiCal` on this object the shop works silently.
void KarakterMenu::Fermuar() {
    if (TusSesiCal* sounds = Owner().GetComponent<TusSesiCal>()) {
        sounds->FermuarSesi();
    }
}

// Lets paging run round the ends of a list: with 5 items, -1 gives 4 and 5 gives 0. The negative
// case must be tested before the cast to size_t, which would turn -1 into a huge number and lead
// to the first item instead of the last. An empty list gives 0 in both branches.
int KarakterMenu::Wrapped(int a, size_t count) {
    if (a < 0) {
        return std::max(static_cast<int>(count) - 1, 0);
    }
    return static_cast<size_t>(a) >= count ? 0 : a;
}

void KarakterMenu::BasTusu(int a) {
    Fermuar();
    _bas = Wrapped(a, bas.size());
    BasBelirle(_bas);
    BasSatinAlmaKontrol(_bas);
    // The warning is display only: a listed head is still priced and can be bought like the
    // others.
    bool warned = std::find(yasakliBaslar.begin(), yasakliBaslar.end(), _bas) != yasakliBaslar.end();
    Show(uyariSimge, warned);
}

void KarakterMenu::BedenTusu(int a) {
    Fermuar();
    _beden = Wrapped(a, beden.size());
    BedenBelirle(_beden);
    BedenSatinAlmaKontrol(_beden);
}

void KarakterMenu::BacakTusu(int a) {
    Fermuar();
    _bacak = Wrapped(a, bacak.size());
    BacakBelirle(_bacak);
    BacakSatinAlmaKontrol(_bacak);
}

void KarakterMenu::MaterialTusu(int a) {
    Fermuar();
    _materiaL = Wrapped(a, materiaL.size());
    MaterialBelirle(_materiaL);
    KamufSatinAlmaKontrol(_materiaL);
}

// Gives what item `a` would cost now: 0 if its ownership key is 1, otherwise its stored price.
// Head 4 costs 4 * 200 = 800 until "bas4" is 1. It relies on `Fiyatlar` having written the price
// keys.
int KarakterMenu::Due(std::string_view family, std::string_view priceFamily, int a) const {
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    if (!prefs || prefs->GetInt(Key(family, a)) == 1) {
        return 0;
    }
    return prefs->GetInt(Key(priceFamily, a));
}

void KarakterMenu::BasSatinAlmaKontrol(int a) {
    // Replaces the amount for heads instead of adding to it, so paging through heads never piles
    // up charges. Trying head 2 (400) and then body 1 (300) makes 700 due; going back to an owned
    // head leaves 300.
    basFiyat = Due("bas", "basFiyat", a);
    ToplamFiyatHesapla();
}

void KarakterMenu::BedenSatinAlmaKontrol(int a) {
    bedenFiyat = Due("beden", "bedenFiyat", a);
    ToplamFiyatHesapla();
}

void KarakterMenu::BacakSatinAlmaKontrol(int a) {
    bacakFiyat = Due("bacak", "bacakFiyat", a);
    ToplamFiyatHesapla();
}

void KarakterMenu::KamufSatinAlmaKontrol(int a) {
    kamFiyat = Due("kamu", "kamuFiyat", a);
    ToplamFiyatHesapla();
}

// Must run after any change to the four amounts, since `Kaydet` charges `ToplamFiyat` as last
// computed here.
void KarakterMenu::ToplamFiyatHesapla() {
    ToplamFiyat = basFiyat + bacakFiyat + bedenFiyat + kamFiyat;
    Text* label = satinAlmaText.Get();
    if (ToplamFiyat != 0) {
        if (label) {
            label->text = std::to_string(ToplamFiyat) + "kk";
        }
        Show(satinAlmaTus, true);
        Show(satinalmaImg, false);
        return;
    }
    if (label) {
        label->text.clear();
    }
    Show(satinalmaImg, true);
    // The button stays usable with nothing due, because owned items are also put on for good
    // through `Kaydet`. Callers that want it hidden do so after this call.
    Show(satinAlmaTus, true);
}

void KarakterMenu::Kaydet() {
    ParaKontrol* para = paraK.Get();
    if (!para) {
        return;
    }
    // Paid items need more money than they cost; wearing what is owned needs none, also when broke.
    if (ToplamFiyat > 0 && para->para <= ToplamFiyat) {
        para->MesajVer(1);
        return;
    }
    Fermuar();
    // The charge comes before the amounts are cleared, as the recalculation below sets
    // `ToplamFiyat` to 0.
    para->ParaDegis(-ToplamFiyat);
    basFiyat = bacakFiyat = bedenFiyat = kamFiyat = 0;
    ToplamFiyatHesapla();
    Show(satinAlmaTus, false);
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        // Only the three clothing items and the pattern are stored; the bag keys are read by this
        // class but not written.
        prefs->SetInt("kBas", _bas);
        prefs->SetInt("kBeden", _beden);
        prefs->SetInt("kBacak", _bacak);
        prefs->SetInt("kMaterial", _materiaL);
        // Marks all four chosen items as owned, including those that were free or already owned,
        // so `Due` returns 0 for them from now on.
        prefs->SetInt(Key("bas", _bas), 1);
        prefs->SetInt(Key("beden", _beden), 1);
        prefs->SetInt(Key("bacak", _bacak), 1);
        prefs->SetInt(Key("kamu", _materiaL), 1);
    }
    // The lists refresh after the ownership keys are written, so that their lock icons can reflect
    // the purchase.
    for (const Ref<GameObject>* list : {&basListe, &bacakListe, &govdeListe, &matListe}) {
        Sorgulat(*list);
    }
    para->MesajVer(0);
}

// A list that is unset or has no `ItemListele` is skipped, and the others still refresh.
void KarakterMenu::Sorgulat(const Ref<GameObject>& list) {
    GameObject* object = list.Get();
    if (ItemListele* items = object ? object->GetComponent<ItemListele>() : nullptr) {
        items->Sorgulat();
    }
}

}  // namespace kestrova
