/*
 * Carries the stored weapon and its attachments over to the menu character. SilahSec drives it: it
 * loads the stored numbers into the fields, has SilahBelirle show the weapon and set
 * `silahOzellik`, then calls Dress once for each attachment. That order matters, because Dress
 * works on the weapon in `silahOzellik` and on the flags loaded before. `sightShown_` links the
 * Dress calls of one pass, so that no more than one sight ends up fitted.
 */
#include "menus/KarakterMenuSilah.h"

#include <string>

#include "menus/Menu.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "state/SilahOzellik.h"

namespace kestrova {

namespace {

constexpr int kIlkSilah = 23;  // the first-run grant's weapon

}  // namespace

void KarakterMenuSilah::Reflect(Reflector& r) {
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
    r.Method("SilahSec", &KarakterMenuSilah::SilahSec);
    r.Method("SilahBelirle", &KarakterMenuSilah::SilahBelirle);
    r.Method("SusturucuOzellikSec", &KarakterMenuSilah::SusturucuOzellikSec);
    r.Method("HoloSec", &KarakterMenuSilah::HoloSec);
    r.Method("RedDotSec", &KarakterMenuSilah::RedDotSec);
    r.Method("x2Sec", &KarakterMenuSilah::x2Sec);
    r.Method("x4Sec", &KarakterMenuSilah::x4Sec);
    r.Method("x8Sec", &KarakterMenuSilah::x8Sec);
}

void KarakterMenuSilah::Start() {
    if (silahlar.empty()) {
        // The Menu must sit on the same object, with its `karakter` set, for the rack to be found.
        const Menu* menu = Owner().GetComponent<Menu>();
        if (GameObject* character = menu ? menu->karakter.Get() : nullptr) {
            silahlar = RackModels(*character);
        }
    }
    if (silahlar.empty()) {
        GetEngine().GetLog().Error(
            "KarakterMenuSilah: no weapon models (silahlar is empty and the menu "
            "character holds no WeaponRack)");
        return;
    }
    SilahSec();
}

void KarakterMenuSilah::SilahSec() {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    auto read = [prefs](std::string_view key) { return prefs ? prefs->GetInt(key) : 0; };
    _silah = read("kSilah");
    // Before the first-run grant has run (scene order decides) the selection is still empty.
    if (read("ilkMi") == 0 && _silah == 0) {
        _silah = kIlkSilah;
    }
    // The loop index doubles as the Attachment value, so the table and the enumeration must keep
    // the same order.
    for (size_t i = 0; i < kAttachments.size(); ++i) {
        auto a = static_cast<Attachment>(i);
        Stored(a) = read(InfoOf(a).selectionKey);
    }
    SilahBelirle(_silah);
    if (!silahOzellik) {
        return;
    }
    // Each pass must begin with this cleared, or the sight fitted in the last pass would keep all
    // sights off in this one.
    sightShown_ = false;
    SusturucuOzellikSec();
    HoloSec();
    RedDotSec();
    x2Sec();
    x4Sec();
    x8Sec();
}

void KarakterMenuSilah::SilahBelirle(int a) {
    // All checks come before any model is hidden, so a bad number leaves the character holding the
    // weapon it had, with `silahOzellik` and `seciliSilah` still on it. With 24 models, 23 is the
    // last number in range.
    if (a < 0 || static_cast<size_t>(a) >= silahlar.size() || !silahlar[static_cast<size_t>(a)] ||
        !silahlar[static_cast<size_t>(a)]->GetComponent<SilahOzellik>()) {
        GetEngine().GetLog().Error("KarakterMenuSilah: weapon " + std::to_string(a) + " is not held (" +
                                   std::to_string(silahlar.size()) + " weapon models)");
        return;
    }
    for (const Ref<GameObject>& model : silahlar) {
        ShowObject(model, false);
    }
    GameObject& model = *silahlar[static_cast<size_t>(a)];
    model.SetActive(true);
    silahOzellik = model.GetComponent<SilahOzellik>();
    seciliSilah = &model;
}

void KarakterMenuSilah::SusturucuOzellikSec() {
    Dress(Attachment::silencer);
}

void KarakterMenuSilah::HoloSec() {
    Dress(Attachment::holo);
}

void KarakterMenuSilah::RedDotSec() {
    Dress(Attachment::redDot);
}

void KarakterMenuSilah::x2Sec() {
    Dress(Attachment::x2);
}

void KarakterMenuSilah::x4Sec() {
    Dress(Attachment::x4);
}

void KarakterMenuSilah::x8Sec() {
    Dress(Attachment::x8);
}

// Shows the attachment's model when its stored flag is 1, hides it otherwise. Should stored keys
// name several sights, the first in table order is fitted, as in the level.
void KarakterMenuSilah::Dress(Attachment a) {
    const SilahOzellik* stats = silahOzellik.Get();
    const AttachmentInfo& info = InfoOf(a);
    // `offered` and `model` are pointers to members, so one table entry reads the matching field
    // of whichever weapon is shown. For an attachment the weapon does not offer, only the flag is
    // cleared and no model is touched.
    if (!stats || !(stats->*info.offered)) {
        Fitted(a) = false;
        return;
    }
    // If holo and x4 are both stored as 1 and both count as sights, holo is dressed first and sets
    // `sightShown_`; x4 is then hidden and its flag becomes false.
    bool fitted = Stored(a) == 1 && !(info.sight && sightShown_);
    ShowObject(stats->*info.model, fitted);
    Fitted(a) = fitted;
    sightShown_ = sightShown_ || (info.sight && fitted);
}

bool& KarakterMenuSilah::Fitted(Attachment a) {
    // The order must match the Attachment values, which index this array directly; the same holds
    // for Stored below.
    bool* flags[] = {&sustucuB, &holoB, &redB, &x2B, &x4B, &x8B};
    return *flags[static_cast<size_t>(a)];
}

int& KarakterMenuSilah::Stored(Attachment a) {
    int* flags[] = {&sustucuBo, &holoBo, &redBo, &x2Bo, &x4Bo, &x8Bo};
    return *flags[static_cast<size_t>(a)];
}

}  // namespace kestrova
