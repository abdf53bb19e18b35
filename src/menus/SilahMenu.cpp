/*
 * Runs the weapon shop: it shows one model of silahlar at a time, lets the player page and try
 * attachments, adds up what is not yet owned and records the purchase. Paging moves _silah at
 * once, but the model follows after a delay, so _silah and seciliSilah differ for a while and
 * attachment choices are ignored meanwhile. Attachment buttons go through Choose to Fit or
 * TakeOff, which change the amounts due and the shared bonuses. Those feed the total and the bars,
 * and Kaydet turns the result into Prefs keys. Start must show a weapon before it can fit the
 * stored attachments.
 */
#include "menus/SilahMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "menus/Menu.h"
#include "menus/TusSesiCal.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "state/ParaKontrol.h"
#include "state/SilahOzellik.h"

namespace kestrova {

namespace {

constexpr int kIlkSilah = 23;  // the first-run grant's weapon
// These exclude one another: Fit takes the other four off when one goes on. The silencer is not
// listed, so it can be combined with a sight.
constexpr Attachment kSights[] = {Attachment::holo, Attachment::redDot, Attachment::x2, Attachment::x4,
                                  Attachment::x8};
// The order in which paging takes the shown weapon's attachments off.
constexpr Attachment kPagingOrder[] = {Attachment::holo, Attachment::redDot, Attachment::silencer,
                                       Attachment::x2,   Attachment::x4,     Attachment::x8};
constexpr Attachment kResetOrder[] = {Attachment::x8,     Attachment::x4,   Attachment::x2,
                                      Attachment::redDot, Attachment::holo, Attachment::silencer};

// Only the x scale carries the length. A length that is not finite becomes 0, so a bad value
// empties the bar instead of reaching the transform.
void SetBar(const Ref<GameObject>& bar, float length) {
    if (GameObject* o = bar.Get()) {
        Vec3 scale = o->GetTransform().LocalScale();
        o->GetTransform().SetLocalScale({std::isfinite(length) ? length : 0.0f, scale.y, scale.z});
    }
}

// A full value of 0 or less gives 0 instead of a division by zero. The result is not capped: 150
// of 100 gives 1.5, a bar longer than full.
float Fraction(float value, float full) {
    return full > 0 ? value / full : 0.0f;
}

void SetText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get()) {
        t->text = std::move(text);
    }
}

// "%g" drops trailing zeros, so 350.0f reads "350" and 1.5f reads "1.5". It prints at most six
// significant digits, which fits the buffer.
std::string GeneralNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

// Ties an attachment to its toggle, fitted flag, stored choice and amount due, so one piece of
// code can serve all six.
const SilahMenu::Slot& SilahMenu::SlotOf(Attachment a) {
    // The enum value is used as the row index without a check, so the rows must stay in the order
    // of Attachment, and a new attachment needs its row at the matching place.
    static const Slot kSlots[] = {
        {&SilahMenu::susBtn, &SilahMenu::sustucuB, &SilahMenu::sustucuBo, &SilahMenu::susturucuFiyat},
        {&SilahMenu::holoBtn, &SilahMenu::holoB, &SilahMenu::holoBo, &SilahMenu::holoFiyat},
        {&SilahMenu::redBtn, &SilahMenu::redB, &SilahMenu::redBo, &SilahMenu::redFiyat},
        {&SilahMenu::x2Btn, &SilahMenu::x2B, &SilahMenu::x2Bo, &SilahMenu::x2Fiyat},
        {&SilahMenu::x4Btn, &SilahMenu::x4B, &SilahMenu::x4Bo, &SilahMenu::x4Fiyat},
        {&SilahMenu::x8Btn, &SilahMenu::x8B, &SilahMenu::x8Bo, &SilahMenu::x8Fiyat},
    };
    return kSlots[static_cast<size_t>(a)];
}

// The strings are independent of the C++ names: renaming a member does not rename its field or
// method here.
void SilahMenu::Reflect(Reflector& r) {
    r.Field("paraK", paraK);
    r.Field("silahlar", silahlar);
    r.Field("susBtn", susBtn);
    r.Field("holoBtn", holoBtn);
    r.Field("redBtn", redBtn);
    r.Field("x2Btn", x2Btn);
    r.Field("x4Btn", x4Btn);
    r.Field("x8Btn", x8Btn);
    r.Field("_silah", _silah);
    r.Field("silahIsim", silahIsim);
    r.Field("satinAlmaText", satinAlmaText);
    r.Field("silahTurIsim", silahTurIsim);
    r.Field("satinAlmaTus", satinAlmaTus);
    r.Field("satinalmaImg", satinalmaImg);
    r.Field("silahOzellik", silahOzellik);
    r.Field("seciliSilah", seciliSilah);
    r.Field("silahFiyati", silahFiyati);
    r.Field("susturucuFiyat", susturucuFiyat);
    r.Field("holoFiyat", holoFiyat);
    r.Field("redFiyat", redFiyat);
    r.Field("x2Fiyat", x2Fiyat);
    r.Field("x4Fiyat", x4Fiyat);
    r.Field("x8Fiyat", x8Fiyat);
    r.Field("ToplamFiyat", ToplamFiyat);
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
    r.Field("FPSText", FPSText);
    r.Field("menzilText", menzilText);
    r.Field("fpsBar", fpsBar);
    r.Field("menzilBar", menzilBar);
    r.Field("hizBar", hizBar);
    r.Field("fpsBarEski", fpsBarEski);
    r.Field("menzilBarEski", menzilBarEski);
    r.Field("hizBarEski", hizBarEski);
    r.Field("fpsBarYeni", fpsBarYeni);
    r.Field("menzilBarYeni", menzilBarYeni);
    r.Field("hizBarYeni", hizBarYeni);
    r.Field("fpsBarMax", fpsBarMax);
    r.Field("menzilBarMaks", menzilBarMaks);
    r.Field("hizBarMax", hizBarMax);
    r.Field("scopeGuc", scopeGuc);
    r.Field("susturucuGuc", susturucuGuc);
    r.Field("fpssi", fpssi);
    r.Field("mesafesi", mesafesi);
    r.Field("hizi", hizi);
    r.Field("fpsBarUzunluk", fpsBarUzunluk);
    r.Field("menzilBarUzunluk", menzilBarUzunluk);
    r.Field("hizBarUzunluk", hizBarUzunluk);
    r.Field("silahKilidi", silahKilidi);
    r.Method("SilahTusu", &SilahMenu::SilahTusu);
    r.Method("SusturucuOzellikSec", &SilahMenu::SusturucuOzellikSec);
    r.Method("HoloSec", &SilahMenu::HoloSec);
    r.Method("RedDotSec", &SilahMenu::RedDotSec);
    r.Method("x2Sec", &SilahMenu::x2Sec);
    r.Method("x4Sec", &SilahMenu::x4Sec);
    r.Method("x8Sec", &SilahMenu::x8Sec);
    r.Method("Kaydet", &SilahMenu::Kaydet);
    r.Method("BoSifirla", &SilahMenu::BoSifirla);
    r.Method("SilahBelirle", &SilahMenu::SilahBelirle);
    r.Method("DegistirmeSure", &SilahMenu::DegistirmeSure);
    r.Method("OzellikBelirle", &SilahMenu::OzellikBelirle);
    r.Method("ToggleResetle", &SilahMenu::ToggleResetle);
    r.Method("SilahSatinAlmaKontrol", &SilahMenu::SilahSatinAlmaKontrol);
    r.Method("SusturucuSatinAlmaKontrol", &SilahMenu::SusturucuSatinAlmaKontrol);
    r.Method("HoloSatinAlmaKontrol", &SilahMenu::HoloSatinAlmaKontrol);
    r.Method("RedSatinAlmaKontrol", &SilahMenu::RedSatinAlmaKontrol);
    r.Method("x2SatinAlmaKontrol", &SilahMenu::x2SatinAlmaKontrol);
    r.Method("x4SatinAlmaKontrol", &SilahMenu::x4SatinAlmaKontrol);
    r.Method("x8SatinAlmaKontrol", &SilahMenu::x8SatinAlmaKontrol);
    r.Method("ToplamFiyatHesapla", &SilahMenu::ToplamFiyatHesapla);
    r.Method("BarHesapla", &SilahMenu::BarHesapla);
}

void SilahMenu::Start() {
    // Models already in the list win; the rack under Menu is searched only when the list is empty.
    if (silahlar.empty()) {
        const Menu* menu = Owner().GetComponent<Menu>();
        if (GameObject* shown = menu ? menu->silahlar.Get() : nullptr) {
            silahlar = RackModels(*shown);
        }
    }
    if (silahlar.empty()) {
        GetEngine().GetLog().Error(
            "SilahMenu: no weapon models (silahlar is empty and Menu.silahlar holds no "
            "WeaponRack); the weapon shop stays empty");
        return;
    }
    ReadSelection();
    // Has to come before the loop: Choose does nothing until a weapon is shown. The reset inside
    // this call clears toggles and fitted flags but leaves the stored choices, which the loop then
    // fits.
    SilahBelirle(_silah);
    for (size_t i = 0; i < kAttachments.size(); ++i) {
        Choose(static_cast<Attachment>(i));
    }
    // The stored choices have done their work. Left at 1, they would make Choose fit an attachment
    // again even after its toggle was switched off.
    BoSifirla();
    BarHesapla(_silah);
    paraK = Owner().GetComponent<ParaKontrol>();
    // Comes last because each total worked out above shows the button again, whatever the amount.
    ShowObject(satinAlmaTus, false);
}

void SilahMenu::ReadSelection() {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    auto read = [prefs](std::string_view key) { return prefs ? prefs->GetInt(key) : 0; };
    _silah = read("kSilah");
    // Before the first-run grant has run (scene order decides) the selection is still empty.
    if (read("ilkMi") == 0 && _silah == 0) {
        _silah = kIlkSilah;
    }
    // Covers an index outside the list as well as a model without SilahOzellik. Only _silah is
    // replaced; the stored key stays as it is until a purchase.
    if (!ValidWeapon(_silah)) {
        GetEngine().GetLog().Error("SilahMenu: the stored kSilah " + std::to_string(_silah) +
                                   " names no weapon of the shop; showing weapon 0");
        _silah = ValidWeapon(kIlkSilah) ? kIlkSilah : 0;
    }
    bool sightTaken = false;
    for (size_t i = 0; i < kAttachments.size(); ++i) {
        auto a = static_cast<Attachment>(i);
        int& stored = this->*SlotOf(a).stored;
        stored = read(InfoOf(a).selectionKey);
        // Only one sight fits the rail: should stored keys name several, the first one counts.
        if (InfoOf(a).sight && stored == 1) {
            // With holo and x4 both stored as 1, holo keeps its 1 and x4 becomes 0. Two stored
            // sights would also never settle: Fit calls Choose for the other sights, and each one
            // still at 1 would be fitted again in turn.
            stored = sightTaken ? 0 : 1;
            sightTaken = true;
        }
    }
}

void SilahMenu::Update() {
    // The share of the remaining distance covered this frame: about 0.08 at 60 frames a second.
    // The cap at 1 makes a frame longer than 0.2 s land on the target instead of overshooting it.
    float t = std::clamp(5 * GetEngine().GetTime().DeltaTime(), 0.0f, 1.0f);
    auto ease = [t](float& length, float target, const Ref<GameObject>& bar) {
        length += (target - length) * t;
        SetBar(bar, length);
    };
    // The eased bars follow the weapon's own values, without attachment bonuses. Those appear only
    // in the "Yeni" bars, which BarHesapla sets at once.
    ease(fpsBarUzunluk, Fraction(fpssi, fpsBarMax), fpsBar);
    ease(menzilBarUzunluk, Fraction(mesafesi, menzilBarMaks), menzilBar);
    ease(hizBarUzunluk, Fraction(hizi, hizBarMax), hizBar);
}

void SilahMenu::SilahTusu(int a) {
    Sound(false);
    if (silahlar.empty()) {
        return;
    }
    // silahOzellik still belongs to the model on screen here, so its attachments are hidden before
    // the index moves on.
    if (const SilahOzellik* shown = silahOzellik.Get()) {
        for (Attachment at : kPagingOrder) {
            if (shown->*InfoOf(at).offered) {
                ShowObject(shown->*InfoOf(at).model, false);
            }
        }
    }
    if (GameObject* model = seciliSilah.Get()) {
        if (auto* animator = model->GetComponent<Animator>()) {
            animator->SetBool("git", true);
        }
    }
    // Paging wraps at both ends. With 30 models, a step of 1 from 29 gives 0 and a step of -1 from
    // 0 gives 29. A larger step past an end also lands on the opposite end and does not carry the
    // remainder.
    int last = static_cast<int>(silahlar.size()) - 1;
    _silah += a;
    if (_silah < 0) {
        _silah = last;
    } else if (_silah > last) {
        _silah = 0;
    }
    // The attachments were the shown weapon's: until the next one shows, the price and a purchase
    // must cover the next weapon alone.
    ToggleResetle();
    // The new weapon is priced now, while the old model is still leaving. The delayed SilahBelirle
    // does not set the weapon's price or its lock.
    SilahSatinAlmaKontrol(_silah);
    BarHesapla(_silah);
    // The wait leaves the old model visible while its animator has "git" set; SilahBelirle then
    // hides it.
    CallMethodWithDelay([this] { DegistirmeSure(); }, kDegistirmeSuresi);
}

// This and the five handlers below pass no state along. Choose reads the toggle itself, so the
// toggle must already hold its new value when the handler is called.
void SilahMenu::SusturucuOzellikSec() {
    Sound(true);
    Choose(Attachment::silencer);
}

void SilahMenu::HoloSec() {
    Sound(true);
    Choose(Attachment::holo);
}

void SilahMenu::RedDotSec() {
    Sound(true);
    Choose(Attachment::redDot);
}

void SilahMenu::x2Sec() {
    Sound(true);
    Choose(Attachment::x2);
}

void SilahMenu::x4Sec() {
    Sound(true);
    Choose(Attachment::x4);
}

void SilahMenu::x8Sec() {
    Sound(true);
    Choose(Attachment::x8);
}

// Brings one attachment in line with its toggle or stored choice. It is the guarded way into Fit
// and TakeOff, which use silahOzellik without checking it.
void SilahMenu::Choose(Attachment a) {
    const SilahOzellik* shown = silahOzellik.Get();
    // Between a page turn and DegistirmeSure, _silah already names the next weapon while the old
    // model is shown. A choice made then would change one weapon's model and charge for the other,
    // so it is dropped.
    if (!shown || !ShowingCurrent() || !(shown->*InfoOf(a).offered)) {
        return;
    }
    if (ToggleOn(a) || this->*SlotOf(a).stored == 1) {
        Fit(a);
    } else {
        TakeOff(a);
    }
    // Runs after the bonuses have changed, since the range text and the "Yeni" bars include them.
    BarHesapla(_silah);
}

void SilahMenu::Fit(Attachment a) {
    const AttachmentInfo& info = InfoOf(a);
    if (Toggle* toggle = ToggleOf(a); toggle && !toggle->IsOn()) {
        // A stored choice arrives with its toggle still off. Setting it without notifying brings
        // the button in line and does not set off its change handler.
        toggle->SetIsOnWithoutNotify(true);
    }
    ShowObject(silahOzellik.Get()->*info.model, true);
    if (info.sight) {
        // The sight fitted before comes off first: its toggle, model, flag, amount and bonus.
        for (Attachment other : kSights) {
            if (other == a) {
                continue;
            }
            if (Toggle* toggle = ToggleOf(other)) {
                toggle->SetIsOnWithoutNotify(false);
            }
            // With its toggle off and no stored choice, the other sight ends in TakeOff. One that
            // the weapon does not offer is passed over.
            Choose(other);
        }
    }
    // Follows the loop because all sights share scopeGuc. If a sight with bonus 0.2 gives way to
    // one with 0.4, TakeOff first sets scopeGuc to 0 and the new 0.4 is written afterwards; the
    // other way round it would be lost.
    this->*SlotOf(a).fitted = true;
    CheckAttachment(a, _silah);
    (info.sight ? scopeGuc : susturucuGuc) = info.bonus;
}

void SilahMenu::TakeOff(Attachment a) {
    const AttachmentInfo& info = InfoOf(a);
    ShowObject(silahOzellik.Get()->*info.model, false);
    // Read before the flag is cleared, because the bonus step below depends on it.
    bool wasFitted = this->*SlotOf(a).fitted;
    this->*SlotOf(a).fitted = false;
    this->*SlotOf(a).due = 0;
    ToplamFiyatHesapla();
    // Only a fitted attachment's bonus is its own: an unfitted sight leaves the fitted one's.
    if (wasFitted) {
        (info.sight ? scopeGuc : susturucuGuc) = 0;
    }
}

// Buys what is shown, or takes an owned weapon into use at a total of 0. It charges the total,
// then stores the weapon and its attachments.
void SilahMenu::Kaydet() {
    ParaKontrol* para = paraK.Get();
    if (!para) {
        para = Owner().GetComponent<ParaKontrol>();
        paraK = para;
    }
    if (!para) {
        GetEngine().GetLog().Error("SilahMenu: no ParaKontrol (paraK); nothing can be bought");
        return;
    }
    // The money has to exceed the total: at a total of 450, 450 is refused and 451 is accepted. A
    // refusal leaves the choices and the stored keys untouched.
    if (para->para <= ToplamFiyat) {
        para->MesajVer(1);
        return;
    }
    para->ParaDegis(-ToplamFiyat);
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    if (prefs) {
        prefs->SetInt("kSilah", _silah);
        prefs->SetInt(WeaponKey(_silah), 1);
    }
    // These amounts are now paid, so the next total counts only what is chosen from here on.
    silahFiyati = susturucuFiyat = holoFiyat = redFiyat = x2Fiyat = x4Fiyat = x8Fiyat = 0;
    para->MesajVer(0);
    ShowObject(satinAlmaTus, false);
    ShowObject(silahKilidi, false);
    for (size_t i = 0; i < kAttachments.size() && prefs; ++i) {
        auto a = static_cast<Attachment>(i);
        bool fitted = this->*SlotOf(a).fitted;
        // The selection key says what is in use and is written as 0 too, which drops attachments
        // chosen for an earlier weapon. The owned key below is only ever set to 1 here, so saving
        // without an attachment does not give up its ownership.
        prefs->SetInt(InfoOf(a).selectionKey, fitted ? 1 : 0);
        if (fitted) {
            prefs->SetInt(OwnedKey(_silah, a), 1);
        }
    }
    BarHesapla(_silah);  // the weapon in use is now the one shown
}

// Clears the stored choices taken over by ReadSelection, not the Prefs keys they came from.
void SilahMenu::BoSifirla() {
    sustucuBo = holoBo = redBo = x2Bo = x4Bo = x8Bo = 0;
}

// Makes one weapon the shown one. A rejected index returns before anything is hidden, so the
// previous model and its record stay in place.
void SilahMenu::SilahBelirle(int a) {
    if (!ValidWeapon(a)) {
        GetEngine().GetLog().Error("SilahMenu: weapon " + std::to_string(a) + " is not in the shop (" +
                                   std::to_string(silahlar.size()) + " weapons)");
        return;
    }
    for (const Ref<GameObject>& model : silahlar) {
        ShowObject(model, false);
    }
    // ValidWeapon has established that this model exists and carries a SilahOzellik, which is why
    // neither is checked again below.
    GameObject& model = *silahlar[static_cast<size_t>(a)];
    model.SetActive(true);
    if (auto* animator = model.GetComponent<Animator>()) {
        animator->SetBool("git", false);  // back in place after it went with an earlier page turn
    }
    silahOzellik = model.GetComponent<SilahOzellik>();
    // From here ShowingCurrent holds again for this index, and attachments can be chosen.
    seciliSilah = &model;
    SetText(silahIsim, silahOzellik->isim);
    // Both calls work on silahOzellik, so they must follow its change to the new model.
    OzellikBelirle();
    ToggleResetle();
}

// Uses _silah as it is when the delay ends, not as it was at the tap. Two quick taps from weapon 3
// to 5 make the first call show 5 already, and the second shows 5 again.
void SilahMenu::DegistirmeSure() {
    SilahBelirle(_silah);
}

void SilahMenu::OzellikBelirle() {
    const SilahOzellik* shown = silahOzellik.Get();
    for (size_t i = 0; i < kAttachments.size(); ++i) {
        auto a = static_cast<Attachment>(i);
        // Without a shown record nothing counts as offered, so all the toggles are locked. Offered
        // attachments get a black label, the others a white one.
        bool offered = shown && shown->*InfoOf(a).offered;
        GameObject* button = (this->*SlotOf(a).toggle).Get();
        if (!button) {
            continue;
        }
        if (auto* toggle = button->GetComponent<Toggle>()) {
            toggle->interactable = offered;
        }
        if (Transform* label = button->GetTransform().Find("Label")) {
            if (auto* text = label->Owner().GetComponent<Text>()) {
                text->color = offered ? Color{0, 0, 0, 1} : Color::White();
            }
        }
    }
}

// Takes off all attachments and drops their amounts and bonuses. The weapon's own price and the
// stored choices are left alone; Start relies on the latter.
void SilahMenu::ToggleResetle() {
    const SilahOzellik* shown = silahOzellik.Get();
    for (Attachment a : kResetOrder) {
        if (Toggle* toggle = ToggleOf(a)) {
            toggle->SetIsOnWithoutNotify(false);
        }
        if (shown && shown->*InfoOf(a).offered) {
            ShowObject(shown->*InfoOf(a).model, false);
        }
        this->*SlotOf(a).fitted = false;
        this->*SlotOf(a).due = 0;
    }
    scopeGuc = 0;
    susturucuGuc = 0;
    ToplamFiyatHesapla();
    BarHesapla(_silah);
}

// An owned weapon costs 0 and loses its lock. Without Prefs it counts as not owned, and an index
// without a record costs 0 but still shows the lock.
void SilahMenu::SilahSatinAlmaKontrol(int a) {
    const SilahOzellik* record = Record(a);
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    bool owned = prefs && prefs->GetInt(WeaponKey(a)) == 1;
    ShowObject(silahKilidi, !owned);
    silahFiyati = owned || !record ? 0 : record->fiyat;
    ToplamFiyatHesapla();
}

// Ownership is looked up by weapon and attachment together: a silencer bought for weapon 3 still
// has to be paid for on weapon 4.
void SilahMenu::CheckAttachment(Attachment a, int weapon) {
    const SilahOzellik* record = Record(weapon);
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    bool owned = prefs && prefs->GetInt(OwnedKey(weapon, a)) == 1;
    this->*SlotOf(a).due = owned || !record ? 0 : record->*InfoOf(a).price;
    ToplamFiyatHesapla();
}

// This and the five methods below take the weapon from the caller and set the amount due even when
// the attachment is not fitted.
void SilahMenu::SusturucuSatinAlmaKontrol(int a) {
    CheckAttachment(Attachment::silencer, a);
}

void SilahMenu::HoloSatinAlmaKontrol(int a) {
    CheckAttachment(Attachment::holo, a);
}

void SilahMenu::RedSatinAlmaKontrol(int a) {
    CheckAttachment(Attachment::redDot, a);
}

void SilahMenu::x2SatinAlmaKontrol(int a) {
    CheckAttachment(Attachment::x2, a);
}

void SilahMenu::x4SatinAlmaKontrol(int a) {
    CheckAttachment(Attachment::x4, a);
}

void SilahMenu::x8SatinAlmaKontrol(int a) {
    CheckAttachment(Attachment::x8, a);
}

// Owned or unfitted items contribute 0. A weapon at 900 with an owned silencer and a sight at 150
// gives 1050, shown as "1050kk".
void SilahMenu::ToplamFiyatHesapla() {
    ToplamFiyat = silahFiyati + susturucuFiyat + holoFiyat + redFiyat + x2Fiyat + x4Fiyat + x8Fiyat;
    if (ToplamFiyat != 0) {
        SetText(satinAlmaText, std::to_string(ToplamFiyat) + "kk");
        ShowObject(satinAlmaTus, true);
        ShowObject(satinalmaImg, false);
    } else {
        // At 0 the picture replaces the price, but the button stays, because Kaydet is also how an
        // owned weapon becomes the one in use.
        SetText(satinAlmaText, "");
        ShowObject(satinalmaImg, true);
        ShowObject(satinAlmaTus, true);
    }
}

int SilahMenu::MenzilMetre(float deger) {
    // A straight line from 0.1 at 20 m to 1.5 at 150 m; 0.8 lies halfway, at about 85 m. The cast
    // then drops the fraction.
    float metres = (deger - 0.1f) * 130.0f / 1.4f + 20.0f;
    // Converting a float outside the range of int is undefined, so the value is clamped first, and
    // one that is not finite gives 0.
    return std::isfinite(metres) ? static_cast<int>(std::clamp(metres, -1e9f, 1e9f)) : 0;
}

// Refreshes the texts and three sets of bars: targets for Update to ease towards, the weapon in
// use ("Eski") and the shown weapon with its bonuses ("Yeni"). An index without a record leaves
// everything as it was.
void SilahMenu::BarHesapla(int a) {
    const SilahOzellik* s = Record(a);
    if (!s) {
        return;
    }
    fpssi = s->Fps;
    mesafesi = s->mesafe;
    hizi = s->fireRate;
    SetText(FPSText, "FPS: " + GeneralNumber(s->Fps));
    SetText(menzilText, std::string(Language() == 1 ? "Range: " : "Menzil: ") +
                            std::to_string(MenzilMetre(s->mesafe + scopeGuc)) + "m");
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    // The comparison is with the weapon last saved, not the one being paged through. Without Prefs
    // that is weapon 0, and if it has no record the "Eski" bars keep their lengths.
    if (const SilahOzellik* e = Record(prefs ? prefs->GetInt("kSilah") : 0)) {
        SetBar(fpsBarEski, Fraction(e->Fps, fpsBarMax));
        SetBar(menzilBarEski, Fraction(e->mesafe, menzilBarMaks));
        SetBar(hizBarEski, Fraction(e->fireRate, hizBarMax));
    }
    SetText(silahTurIsim, s->silahTipi);
    SetBar(fpsBarYeni, Fraction(s->Fps, fpsBarMax));
    // The sight's bonus lengthens the range bar and the silencer's the fire rate bar; the FPS bar
    // has no bonus.
    SetBar(menzilBarYeni, Fraction(s->mesafe + scopeGuc, menzilBarMaks));
    SetBar(hizBarYeni, Fraction(s->fireRate + susturucuGuc, hizBarMax));
}

Toggle* SilahMenu::ToggleOf(Attachment a) const {
    GameObject* button = (this->*SlotOf(a).toggle).Get();
    return button ? button->GetComponent<Toggle>() : nullptr;
}

// A missing button or one without a Toggle counts as off.
bool SilahMenu::ToggleOn(Attachment a) const {
    const Toggle* toggle = ToggleOf(a);
    return toggle && toggle->IsOn();
}

// The check that Record, ShowingCurrent and SilahBelirle rest on. Negative values are refused
// first, since a cast to size_t would turn them into huge indexes.
bool SilahMenu::ValidWeapon(int weapon) const {
    if (weapon < 0 || static_cast<size_t>(weapon) >= silahlar.size()) {
        return false;
    }
    const GameObject* model = silahlar[static_cast<size_t>(weapon)].Get();
    return model && model->GetComponent<SilahOzellik>();
}

// Works for weapons that are not on screen too, which lets prices and bars change before the model
// does.
SilahOzellik* SilahMenu::Record(int weapon) const {
    return ValidWeapon(weapon) ? silahlar[static_cast<size_t>(weapon)]->GetComponent<SilahOzellik>()
                               : nullptr;
}

// Compares the objects, not the indexes. With a single model, paging wraps to the same object and
// this stays true.
bool SilahMenu::ShowingCurrent() const {
    return ValidWeapon(_silah) && seciliSilah.Get() == silahlar[static_cast<size_t>(_silah)].Get();
}

// True plays the attachment sound, false the paging sound; without a TusSesiCal on the same object
// the shop stays silent.
void SilahMenu::Sound(bool attachment) {
    TusSesiCal* sounds = Owner().GetComponent<TusSesiCal>();
    if (!sounds) {
        return;
    }
    if (attachment) {
        sounds->SilahOzellikSesi();
    } else {
        sounds->SilahSesi();
    }
}

// In this class 1 selects English and other values Turkish, which is also the result without
// Prefs.
int SilahMenu::Language() const {
    const Prefs* prefs = GetEngine().GetModule<Prefs>();
    return prefs ? prefs->GetInt("dil") : 0;
}

}  // namespace kestrova
