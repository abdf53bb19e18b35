/*
 * Sets up the weapon a level is played with, in one pass started from Start. SilahSec fills the
 * model list if it is empty, reads the stored choices, shows one model, fits its silencer and at
 * most one sight, finds the muzzle points and copies the figures to the gun. The steps pass their
 * results through members: SilahBelirle sets silahOzellik and seciliSilah, which the later steps
 * read, and the sight methods share sightShown_, so their order decides which sight wins. A
 * missing model, record or first muzzle ends the pass before the gun is touched.
 */
#include "player/SilahObje.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "player/KarakterSilah.h"
#include "state/SilahOzellik.h"

namespace kestrova {

namespace {

constexpr int kShotgun = 2;

// Accepts an empty reference and then does nothing, so callers can report a missing attachment and
// still make the call.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

}  // namespace

void SilahObje::Reflect(Reflector& r) {
    r.Field("silahlar", silahlar);
    r.Field("sustucuB", sustucuB);
    r.Field("holoB", holoB);
    r.Field("redB", redB);
    r.Field("x2B", x2B);
    r.Field("x4B", x4B);
    r.Field("x8B", x8B);
    r.Field("sustucuBo", sustucuBo);
    r.Field("holoBo", holoBo);
    r.Field("redBo", redBo);
    r.Field("x2Bo", x2Bo);
    r.Field("x4Bo", x4Bo);
    r.Field("x8Bo", x8Bo);
    r.Field("_silah", _silah);
    r.Field("silahOzellik", silahOzellik);
    r.Field("seciliSilah", seciliSilah);
    r.Field("silahUcu", silahUcu);
    r.Field("silahUcu2", silahUcu2);
    r.Field("silahUcu3", silahUcu3);
    r.Field("Egitim", Egitim);
    r.Field("ks", ks);
    r.Method("SilahSec", &SilahObje::SilahSec);
    r.Method("SilahBelirle", &SilahObje::SilahBelirle);
    r.Method("SusturucuOzellikSec", &SilahObje::SusturucuOzellikSec);
    r.Method("HoloSec", &SilahObje::HoloSec);
    r.Method("RedDotSec", &SilahObje::RedDotSec);
    r.Method("x2Sec", &SilahObje::x2Sec);
    r.Method("x4Sec", &SilahObje::x4Sec);
    r.Method("x8Sec", &SilahObje::x8Sec);
}

void SilahObje::Start() {
    SilahSec();
}

void SilahObje::SilahSec() {
    // Only an empty list is filled, so a list set beforehand wins and a repeated call does not
    // append the rack a second time.
    if (silahlar.empty()) {
        FillFromRack();
    }
    ReadChoices();
    // The steps below rely on silahOzellik and seciliSilah belonging to the chosen weapon, so
    // nothing more is fitted when the lookup fails.
    if (!SilahBelirle(_silah)) {
        return;
    }
    // Frees the one sight place. If it stayed true from an earlier call, Sight would treat every
    // choice as not chosen.
    sightShown_ = false;
    SusturucuOzellikSec();
    // These five calls run in order of precedence. With holoBo and x2Bo both 1 on a model offering
    // both, HoloSec takes the place, then x2Sec hides the 2x model and leaves x2B false.
    HoloSec();
    RedDotSec();
    x2Sec();
    x4Sec();
    x8Sec();
    if (FindMuzzles()) {
        HandOver();
    }
}

void SilahObje::FillFromRack() {
    // Without a rack the list stays empty, and SilahBelirle then reports the weapon number with "0
    // listed".
    Transform* rack = GetTransform().Find("WeaponRack");
    if (!rack) {
        return;
    }
    // A child's place becomes its weapon number: the first is 0, the fourth is 3. Reordering the
    // rack therefore changes which model a stored "kSilah" selects.
    for (Transform* model : rack->Children()) {
        silahlar.push_back(&model->Owner());
    }
}

void SilahObje::ReadChoices() {
    // Training ignores the stored choices and writes none: weapon 13 with silencer and 2x sight,
    // whatever the player owns.
    if (Egitim) {
        _silah = kEgitimSilahi;
        sustucuBo = 1;
        holoBo = 0;
        redBo = 0;
        x2Bo = 1;
        x4Bo = 0;
        x8Bo = 0;
        return;
    }
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    // Without a Prefs module every key reads 0, which also meets the first-run test below and so
    // selects weapon 23.
    auto read = [prefs](const char* key) { return prefs ? prefs->GetInt(key) : 0; };
    _silah = read("kSilah");
    // On a new installation the money display may grant the first weapon only after this set-up
    // (scene order decides); the level must still carry the weapon the grant selects.
    if (read("ilkMi") == 0 && _silah == 0) {
        // kIlkSilah must equal the "kSilah" value in ParaKontrol's first-run grant, 23 in both
        // places. Once "ilkMi" is set, a stored 0 is taken as weapon 0.
        _silah = kIlkSilah;
    }
    sustucuBo = read("kSusturucu");
    holoBo = read("kHolo");
    redBo = read("kRedDot");
    x2Bo = read("k2x");
    x4Bo = read("k4x");
    x8Bo = read("k8x");
}

bool SilahObje::SilahBelirle(int a) {
    // Turns away numbers outside the list as well as empty slots. With 24 entries, 0 to 23 pass
    // this range test and 24 is reported.
    if (a < 0 || static_cast<size_t>(a) >= silahlar.size() || !silahlar[static_cast<size_t>(a)]) {
        Report("weapon number " + std::to_string(a) + " has no model in silahlar (" +
               std::to_string(silahlar.size()) + " listed); the level's weapon is not set up");
        return false;
    }
    GameObject& model = *silahlar[static_cast<size_t>(a)];
    SilahOzellik* stats = model.GetComponent<SilahOzellik>();
    // Tested before any model is hidden or any member changed, so a failed call leaves the
    // previous weapon as it was.
    if (!stats) {
        Report("weapon model \"" + model.Name() + "\" has no SilahOzellik; the level's weapon is not set up");
        return false;
    }
    // Hides the chosen model too and shows it afterwards, so it ends up visible wherever, or
    // however often, it stands in the list.
    for (const Ref<GameObject>& other : silahlar) {
        Show(other, false);
    }
    model.SetActive(true);
    silahOzellik = stats;
    seciliSilah = &model;
    return true;
}

void SilahObje::SusturucuOzellikSec() {
    const SilahOzellik* stats = silahOzellik.Get();
    // A weapon that takes no silencer ignores the stored choice, and its model is left alone.
    if (!stats || !stats->susturucu) {
        sustucuB = false;
        return;
    }
    // Only the value 1 counts as chosen.
    sustucuB = sustucuBo == 1;
    if (!sustucuB) {
        return;  // the silencer stays as the model has it
    }
    // A missing object is reported, but sustucuB stays true: the flag tells what was chosen and
    // offered, not what is visible.
    if (!stats->_susturucuObj) {
        Report("weapon model \"" + stats->Owner().Name() + "\" offers a silencer but has no _susturucuObj");
    }
    Show(stats->_susturucuObj, true);
}

void SilahObje::HoloSec() {
    const SilahOzellik* stats = silahOzellik.Get();
    // The record is tested first, so Sight runs only with silahOzellik set. The `true` keeps an
    // unchosen holographic sight as the model has it; the other four sights pass false and are
    // hidden.
    holoB = stats && Sight(stats->holo, holoBo, stats->_holoObj, true, "_holoObj");
}

void SilahObje::RedDotSec() {
    const SilahOzellik* stats = silahOzellik.Get();
    redB = stats && Sight(stats->redDot, redBo, stats->_redDotObj, false, "_redDotObj");
}

void SilahObje::x2Sec() {
    const SilahOzellik* stats = silahOzellik.Get();
    x2B = stats && Sight(stats->_2x, x2Bo, stats->_2xObj, false, "_2xObj");
}

void SilahObje::x4Sec() {
    const SilahOzellik* stats = silahOzellik.Get();
    x4B = stats && Sight(stats->_4x, x4Bo, stats->_4xObj, false, "_4xObj");
}

void SilahObje::x8Sec() {
    const SilahOzellik* stats = silahOzellik.Get();
    x8B = stats && Sight(stats->_8x, x8Bo, stats->_8xObj, false, "_8xObj");
}

// The shop lets only one sight be chosen; should stored choices name several, the first in the
// order holographic, red dot, 2x, 4x, 8x is fitted, since two sights cannot share the rail.
bool SilahObje::Sight(bool offered, int choice, const Ref<GameObject>& model, bool leaveUnchosen,
                      const char* field) {
    // A sight that is not offered neither takes the place nor has its object changed. If holoBo
    // and redBo are both 1 on a weapon offering only the red dot, the red dot is fitted.
    if (!offered) {
        return false;
    }
    bool chosen = choice == 1 && !sightShown_;
    if (!chosen) {
        if (!leaveUnchosen) {
            Show(model, false);
        }
        return false;
    }
    if (!model) {
        Report("weapon model \"" + silahOzellik->Owner().Name() + "\" offers a sight but has no " + field);
    }
    Show(model, true);
    // The place counts as taken even when the model object was missing, so a later choice does not
    // step in for it.
    sightShown_ = true;
    return true;
}

bool SilahObje::FindMuzzles() {
    // Needs a successful SilahBelirle beforehand, since seciliSilah and silahOzellik are used
    // without a test.
    GameObject& model = *seciliSilah;
    silahUcu = model.GetTransform().Find("SilahUcu");
    if (!silahUcu) {
        Report("weapon model \"" + model.Name() +
               "\" has no child \"SilahUcu\"; the level's weapon is not set up");
        return false;
    }
    // Other types leave silahUcu2 and silahUcu3 unchanged, and HandOver does not copy them either.
    if (silahOzellik->tipi != kShotgun) {
        return true;
    }
    silahUcu2 = model.GetTransform().Find("SilahUcu2");
    silahUcu3 = model.GetTransform().Find("SilahUcu3");
    // Only the first muzzle is required. A shotgun lacking one of the others is reported and still
    // handed over, with that reference empty.
    if (!silahUcu2 || !silahUcu3) {
        Report("shotgun model \"" + model.Name() + "\" lacks \"SilahUcu2\" or \"SilahUcu3\"");
    }
    return true;
}

void SilahObje::HandOver() {
    KarakterSilah* gun = ks.Get();
    if (!gun) {
        Report("ks (the gun to configure) is not set; the gun keeps its own stats");
        return;
    }
    const SilahOzellik& stats = *silahOzellik;
    // Written for shotguns alone, so the gun's two extra muzzle references keep their values for
    // every other type.
    if (stats.tipi == kShotgun) {
        gun->kursunYeri2 = silahUcu2;
        gun->kursunYeri3 = silahUcu3;
    }
    gun->kursunYeri = silahUcu;
    // The gun holds the type code as a float; small whole codes such as 2 convert exactly.
    gun->silahTuru = static_cast<float>(stats.tipi);
    gun->fireRate = stats.fireRate;
    gun->silahMesafe = stats.mesafe;
}

void SilahObje::Report(const std::string& problem) {
    GetEngine().GetLog().Error("SilahObje on \"" + Owner().Name() + "\": " + problem);
}

}  // namespace kestrova
