/*
 * Keeps the player's money in step with its stored value and shows short notices on a shared
 * panel. Start makes the first-run grant if needed and then refreshes the label; ParaDegis stores
 * a new sum and refreshes through the same EkranYenile. Both message methods go through
 * ShowMessage, which picks the language, and schedule MesajKapat to hide the panel.
 */
#include "state/ParaKontrol.h"

#include <string>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace kestrova {

namespace {

// The starting stock of a new installation, in the order it is written; "ilkMi" last, so a run
// stopped half-way makes the whole grant again.
constexpr std::pair<const char*, int> kFirstRunGrant[] = {
    {"para", 100}, {"boncukAdeti", 125}, {"pilAdeti", 250}, {"kSilah", 23}, {"kBeden", 6}, {"silah23", 1},
    {"bas0", 1},   {"beden6", 1},        {"bacak0", 1},     {"kamu0", 1},   {"ilkMi", 1},
};

}  // namespace

void ParaKontrol::Reflect(Reflector& r) {
    r.Field("paraT", paraT);
    r.Field("para", para);
    r.Field("bilgiInfo", bilgiInfo);
    r.Field("infoText", infoText);
    r.Field("basarisiz", basarisiz);
    r.Field("ses", ses);
    r.Method("EkranYenile", &ParaKontrol::EkranYenile);
    r.Method("ParaDegis", &ParaKontrol::ParaDegis);
    r.Method("MesajVer", &ParaKontrol::MesajVer);
    r.Method("MesajKapat", &ParaKontrol::MesajKapat);
}

void ParaKontrol::Start() {
    ses = Owner().GetComponent<AudioSource>();
    // Names only the first missing reference: with all three unset, the message mentions paraT
    // alone.
    const char* missing = !paraT ? "paraT" : !bilgiInfo ? "bilgiInfo" : !infoText ? "infoText" : nullptr;
    if (missing) {
        GetEngine().GetLog().Error("ParaKontrol on \"" + Owner().Name() + "\": " + missing +
                                   " is not set; the money display shows nothing there");
    }
    // Must precede the refresh, so that a new installation shows the granted 100 and not 0.
    IlkKurulum();
    EkranYenile();
}

void ParaKontrol::IlkKurulum() {
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    if (!prefs || prefs->GetInt("ilkMi") != 0) {
        return;
    }
    // Overwrites whatever these keys already hold, so a repeated grant gives the same stock
    // instead of adding to it.
    for (const auto& [key, value] : kFirstRunGrant) {
        prefs->SetInt(key, value);
    }
}

void ParaKontrol::EkranYenile() {
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    para = prefs ? prefs->GetInt("para") : 0;
    if (Text* label = paraT.Get()) {
        label->text = " :" + std::to_string(para);
    }
}

// Adds to the member, not to a fresh read of the store. With para 100 and paras -30, 70 is stored
// and the label shows " :70"; 2147483647 plus 1 wraps to -2147483648.
void ParaKontrol::ParaDegis(int32_t paras) {
    // Wraps like the stored 32-bit value would rather than overflowing: money has no bound of its own.
    para = static_cast<int32_t>(static_cast<uint32_t>(para) + static_cast<uint32_t>(paras));
    // The store has to be written before EkranYenile, which reads "para" back and would otherwise
    // bring the old amount back.
    if (Prefs* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt("para", para);
    }
    EkranYenile();
}

void ParaKontrol::MesajVer(int32_t mesaj) {
    if (mesaj == 1) {
        // The message does not depend on the sound: without a source or clip it is still shown.
        if (AudioSource* source = ses.Get(); source && basarisiz) {
            source->PlayOneShot(basarisiz);
        }
        ShowMessage("Yeterli paranız bulunmamaktadır.", "You don't have enough money.", Color::Red());
    } else if (mesaj == 0) {
        ShowMessage("Satın alma başarılı.", "The purchase is successful.", Color::White());
    }
    Ref<ParaKontrol> self(this);
    CallMethodWithDelay([self] { self->MesajKapat(); }, kMessageSeconds);
}

void ParaKontrol::HazirDegilMesaji() {
    ShowMessage("Bu görev henüz hazır değil.", "This mission is not ready yet.", Color::White());
    Ref<ParaKontrol> self(this);
    CallMethodWithDelay([self] { self->MesajKapat(); }, kMessageSeconds);
}

void ParaKontrol::ShowMessage(const char* turkish, const char* english, Color color) {
    // Opened before the label is tested, so the panel appears even when there is no text to fill.
    if (GameObject* panel = bilgiInfo.Get()) {
        panel->SetActive(true);
    }
    Text* label = infoText.Get();
    if (!label) {
        return;
    }
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    int dil = prefs ? prefs->GetInt("dil") : 0;
    // Without Prefs the text is Turkish. A "dil" other than 0 or 1 leaves the label's earlier text
    // and changes only its colour.
    if (dil == 0) {
        label->text = turkish;
    } else if (dil == 1) {
        label->text = english;
    }
    label->color = color;
}

void ParaKontrol::MesajKapat() {
    if (GameObject* panel = bilgiInfo.Get()) {
        panel->SetActive(false);
    }
}

}  // namespace kestrova
