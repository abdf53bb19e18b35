/*
 * Guides a newcomer through the menu, with the visit chosen by the stored `ilkBaslama`: 0 greets
 * and leads to the training scene, 1 tours the menu and gives a starting kit, 2 shows the menu
 * without the commander. `Start` arranges the objects and schedules the opening speech; from then
 * on each `NextTusu` press runs one step, selected by `asama`. Texts are written into the trigger
 * just before it hands them to the box, and later sentences come from the box's queue. The
 * training's last button stores the 1, the last press of the tour the 2.
 */
#include "tutorial/MenuEgitim.h"

#include <array>
#include <string>

#include "menus/GenelMarket.h"
#include "menus/LevelLoader.h"
#include "menus/Menu.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "state/ParaKontrol.h"
#include "tutorial/DiyalogSistem2.h"
#include "tutorial/DiyalogTrigger.h"

namespace kestrova {

namespace {

constexpr const char* kKonusan = "Kestrova:";

struct Cumle {
    const char* turkish;
    const char* english;
};

// The trigger shows the first sentence and the first press of the button the second.
constexpr std::array<Cumle, 2> kSelamlama = {{
    {"Merhaba Airsoft sever, Kestrova'a hoşgeldin.", "Hello Airsoft lover, welcome to Kestrova."},
    {"Adrenaline hazır mısın?\nHadi seni hazırlayalım.",
     "Are you ready for adrenaline?\nLet's get you ready."},
}};

// The trigger shows the first sentence; steps 1, 2, 4, 6 and 7 of `IkinciZiyaret` take the other
// five. Adding or removing one means changing those steps as well.
constexpr std::array<Cumle, 6> kTanitim = {{
    {"Bilesin ki Airsoft kuralları öğrenilip uygulanmadan oynanması tehlikeli ve yasaktır.",
     "You should know that it is dangerous and prohibited to play without learning and applying Airsoft "
     "rules."},
    {"Kuralları öğrendiğine göre yeni ekipmanlar almak veya ekipmanlarını geliştirmek istersen paraya "
     "ihtiyacın olacak.",
     "Now that you know the rules, you will need money if you want to buy new equipment or upgrade your "
     "equipment."},
    {"Sonsuz modda para biriktirebilir veya istersen premium fırsatlardan yararlanabilirsin.",
     "You can save money in endless mode or take advantage of premium deals if you want."},
    {"Hazır ol asker ilerlemeli bölümler seni beklemekte!",
     "Get ready, soldier progressive levels are waiting for you!"},
    {"Artık hazırsın.\nSana hediye olarak 500 BB, 650 atımlık pil ve JV-1410 veriyorum.",
     "You're ready now.\nI give you 500 BB, 650-shot battery and JV-1410 as a gift."},
    {"Unutma Airsoft sporunda bir kez vurulmak seni oyun dışı bırakır.",
     "Remember, getting hit once in airsoft will put you out of the game."},
}};

// Writes the label and the first sentences of `diyalog` in language `dil`; other values leave the
// scene's texts. A scene array shorter than the table grows to hold it.
template <size_t N>
void DilAyarla(Diyalog& diyalog, const std::array<Cumle, N>& cumleler, int dil) {
    if (dil != 0 && dil != 1) {
        return;
    }
    diyalog.name = kKonusan;
    if (diyalog.cumleler.size() < N) {
        diyalog.cumleler.resize(N);
    }
    // Sentences past the table's end are kept and would be queued after the new ones.
    for (size_t i = 0; i < N; ++i) {
        diyalog.cumleler[i] = dil == 0 ? cumleler[i].turkish : cumleler[i].english;
    }
}

void Show(const Ref<GameObject>& object, bool show) {
    if (GameObject* o = object.Get()) {
        o->SetActive(show);
    }
}

}  // namespace

void MenuEgitim::Reflect(Reflector& r) {
    r.Field("baslama", baslama);
    r.Field("asama", asama);
    r.Field("komutan", komutan);
    r.Field("komutanAcilmaSesi", komutanAcilmaSesi);
    r.Field("airsoftBlmTusu", airsoftBlmTusu);
    r.Field("sonsuzBlm", sonsuzBlm);
    r.Field("klasikBlm", klasikBlm);
    r.Field("levelLoaderMenu", levelLoaderMenu);
    r.Field("komutanCamera", komutanCamera);
    r.Field("komutanObj", komutanObj);
    r.Field("diyalogcu1", diyalogcu1);
    r.Field("diyalogcu2", diyalogcu2);
    r.Field("dds1", dds1);
    r.Field("dds2", dds2);
    r.Field("ddt1", ddt1);
    r.Field("ddt2", ddt2);
    r.Field("levelLoader", levelLoader);
    r.Field("karakterGorunum", karakterGorunum);
    r.Method("diyalog1Baslat", &MenuEgitim::diyalog1Baslat);
    r.Method("diyalog2Baslat", &MenuEgitim::diyalog2Baslat);
    r.Method("NextTusu", &MenuEgitim::NextTusu);
}

void MenuEgitim::Start() {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    // Read once per `Start`. Without a prefs module it is 0, which counts as a first visit.
    baslama = prefs ? prefs->GetInt("ilkBaslama") : 0;
    asama = 0;
    levelLoader = Owner().GetComponent<LevelLoader>();
    switch (baslama) {
        case 0:
            Show(karakterGorunum, false);
            // Each visit hides the other's speaker object. The trigger takes the first shown box
            // it finds, so one left showing there could receive the speech.
            Show(diyalogcu2, false);
            CallMethodWithDelay([this] { diyalog1Baslat(); }, kAcilisGecikmesi);
            return;
        case 1:
            Show(karakterGorunum, false);
            Show(diyalogcu1, false);
            CallMethodWithDelay([this] { diyalog2Baslat(); }, kAcilisGecikmesi);
            return;
        case 2:
            Show(karakterGorunum, true);
            Show(diyalogcu1, false);
            Show(diyalogcu2, false);
            Show(komutanCamera, false);
            Show(komutanObj, false);
            return;
        // An unknown value leaves the scene as it was set up and schedules no speech.
        default:
            return;
    }
}

void MenuEgitim::diyalog1Baslat() {
    // Checked before the panel is shown, so a missing trigger does not bring up a commander with
    // nothing to say.
    DiyalogTrigger* trigger = ddt1.Get();
    if (!trigger) {
        return;
    }
    DilAyarla(trigger->diyalog, kSelamlama, Dil());
    // The panel is shown first: the trigger looks for the box among the shown objects.
    KomutanGoster(true);
    trigger->TriggerDiyalog();
}

void MenuEgitim::diyalog2Baslat() {
    DiyalogTrigger* trigger = ddt2.Get();
    if (!trigger) {
        return;
    }
    // The order matters as in `diyalog1Baslat`: texts first, since the trigger passes on a copy,
    // then the panel, then the trigger.
    DilAyarla(trigger->diyalog, kTanitim, Dil());
    KomutanGoster(true);
    trigger->TriggerDiyalog();
}

// On a returning visit (2) the button does nothing. The tour's last step stores 2 but leaves
// `baslama` at 1, so the current run stays in its branch.
void MenuEgitim::NextTusu() {
    if (baslama == 0) {
        IlkZiyaret();
    } else if (baslama == 1) {
        IkinciZiyaret();
    }
}

void MenuEgitim::IlkZiyaret() {
    if (asama == 0) {
        if (DiyalogSistem2* box = dds1.Get()) {
            box->NextKonusma();
        }
        asama = 1;
    } else if (asama == 1) {
        KomutanGoster(false);
        Show(levelLoaderMenu, true);
        if (LevelLoader* loader = levelLoader.Get()) {
            loader->StartRoutine(loader->LoadAsynchronously(kEgitimSahnesi));
        }
        // No branch handles 2, so further presses cannot start a second load.
        asama = 2;
    }
}

// One press, one step, mostly alternating between the commander speaking and a menu button shown
// without him. The steps from 0 to 7 end in the increment below; 8 is the closing one.
void MenuEgitim::IkinciZiyaret() {
    switch (asama) {
        case 0:
            KomutanGoster(false);
            Show(airsoftBlmTusu, true);
            Menucu(2);
            break;
        case 1:
            Show(airsoftBlmTusu, false);
            KomutanKonussun();
            Menucu(23);
            break;
        // Both steps speak and hide `sonsuzBlm`; step 4 takes down what step 3 showed.
        case 2:
        case 4:
            KomutanKonussun();
            Show(sonsuzBlm, false);
            break;
        case 3:
            KomutanGoster(false);
            Show(sonsuzBlm, true);
            break;
        case 5:
            KomutanGoster(false);
            Show(klasikBlm, true);
            break;
        case 6:
            KomutanKonussun();
            Show(klasikBlm, false);
            break;
        case 7:
            KomutanGoster(true);
            // The gift is announced by the fifth sentence, at step 6, so the kit is handed out on
            // the press that follows it, together with the sixth.
            BaslangicPaketi();
            if (DiyalogSistem2* box = dds2.Get()) {
                box->NextKonusma();
            }
            break;
        default:
            Show(komutan, false);
            Show(komutanAcilmaSesi, true);
            Show(karakterGorunum, true);
            if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
                // Stored only at the very end: leaving the menu earlier keeps the 1, and the tour
                // starts again from step 0 next time.
                prefs->SetInt("ilkBaslama", 2);
            }
            // Skips the increment, so `asama` stays at 8 and a further press repeats this closing
            // step.
            return;
    }
    ++asama;
}

void MenuEgitim::KomutanGoster(bool goster) {
    Show(komutan, goster);
    Show(komutanAcilmaSesi, goster);
}

// Shows the panel before asking for the sentence, so the typing happens in view. With the queue
// empty the panel still appears, with the last text left in it.
void MenuEgitim::KomutanKonussun() {
    KomutanGoster(true);
    if (DiyalogSistem2* box = dds2.Get()) {
        box->NextKonusma();
    }
}

// Each value replaces what was stored: coming back after this step hands out the same kit again.
void MenuEgitim::BaslangicPaketi() {
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt("para", 200);
        prefs->SetInt("boncukAdeti", 500);
        prefs->SetInt("pilAdeti", 650);
        prefs->SetInt("kSilah", kBaslangicSilahi);
        // The key joins the word and the number: a constant of 3 would give "silah3".
        prefs->SetInt("silah" + std::to_string(kBaslangicSilahi), 1);
    }
    // Refreshed after the prefs are written, so the screens are not redrawn ahead of the new
    // amounts. Components absent from this object are skipped.
    if (ParaKontrol* para = Owner().GetComponent<ParaKontrol>()) {
        para->EkranYenile();
    }
    if (GenelMarket* market = Owner().GetComponent<GenelMarket>()) {
        market->EkranYenile();
    }
}

void MenuEgitim::Menucu(int menuSecenek) {
    if (Menu* menu = Owner().GetComponent<Menu>()) {
        menu->Menucu(menuSecenek);
    }
}

// Read at each speech, so a language chosen before the opening delay runs out still counts.
// Without a prefs module it falls back to 0, Turkish.
int MenuEgitim::Dil() const {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    return prefs ? prefs->GetInt("dil") : 0;
}

}  // namespace kestrova
