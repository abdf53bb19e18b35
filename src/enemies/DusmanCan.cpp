/*
 * Damage is subtracted as it arrives, and the hit that brings the health to 0 or below runs the
 * whole death inside the same call: count the kill, spawn the corpse, free the cover slot, pay,
 * then ask for the removal. Start fills the references to the AI, the looks and the money display
 * that this sequence uses later. `birkezOlme` latches on the first death, so further hits neither
 * count nor pay again. A missing part skips its own step and the rest still runs.
 */
#include "enemies/DusmanCan.h"

#include <algorithm>
#include <string>

#include "enemies/DusmanAI.h"
#include "enemies/DusmanGenel.h"
#include "enemies/SkinGiydir.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"
#include "state/ParaKontrol.h"

namespace kestrova {

void DusmanCan::Reflect(Reflector& r) {
    r.Field("dusmanCan", dusmanCan);
    r.Field("dusmanCanDepo", dusmanCanDepo);
    r.Field("anim", anim);
    r.Field("dAI", dAI);
    r.Field("dusmanOlme", dusmanOlme);
    r.Field("dGenel", dGenel);
    r.Field("pKontrol", pKontrol);
    r.Field("juggernoat", juggernoat);
    r.Field("canBar", canBar);
    r.Field("hedef", hedef);
    r.Field("birkezOlme", birkezOlme);
    r.Field("vuruldumSes", vuruldumSes);
    r.Method("DusmanHit", &DusmanCan::DusmanHit);
    r.Method("Die", &DusmanCan::Die);
}

void DusmanCan::Start() {
    anim = Owner().GetComponent<Animator>();
    dAI = Owner().GetComponent<DusmanAI>();
    dGenel = Owner().GetComponent<DusmanGenel>();
    FindMoneyDisplay();
    const std::string who = "\"" + Owner().Name() + "\" DusmanCan: ";
    if (juggernoat && dusmanCanDepo <= 0) {
        GetEngine().GetLog().Error(who +
                                   "dusmanCanDepo must be above 0 for a health bar; the bar stays as it is");
    }
    if (!dusmanOlme) {
        GetEngine().GetLog().Error(who + "no corpse template (dusmanOlme); a death leaves no corpse");
    }
}

// Clears the reference first, so a value set through Reflect cannot survive a failed lookup;
// PayReward then finds null and pays nothing.
void DusmanCan::FindMoneyDisplay() {
    pKontrol = nullptr;
    if (GameObject* root = GetEngine().Find("KarakterHepsi")) {
        if (Transform* system = root->GetTransform().Find("SistemKontrol")) {
            pKontrol = system->Owner().GetComponent<ParaKontrol>();
        }
    }
    if (!pKontrol) {
        GetEngine().GetLog().Warning("\"" + Owner().Name() +
                                     "\" DusmanCan: no money display on KarakterHepsi/SistemKontrol; "
                                     "kills pay nothing");
    }
}

void DusmanCan::DusmanHit(float hasar) {
    dusmanCan -= hasar;
    if (dusmanCan <= 0) {
        Die();
    }
    // Runs after a killing hit too, which leaves the bar at zero width; the object still exists
    // here because its removal waits for the end of the frame.
    if (juggernoat) {
        ShowHealthBar();
    }
}

void DusmanCan::ShowHealthBar() {
    GameObject* bar = canBar.Get();
    if (!bar || dusmanCanDepo <= 0) {
        return;
    }
    // Past death the health is negative; a negative width would mirror the bar back into view.
    float fraction = std::max(0.0f, dusmanCan / dusmanCanDepo);
    // Only x shrinks: 150 health out of 200 gives 0.75, and -30 is clamped to 0.
    bar->GetTransform().SetLocalScale({fraction, 1, 1});
}

void DusmanCan::Die() {
    if (birkezOlme) {
        return;
    }
    birkezOlme = true;
    if (auto* prefs = GetEngine().GetModule<Prefs>()) {
        prefs->SetInt("killSayi", prefs->GetInt("killSayi") + 1);
    }
    GameObject* corpse = nullptr;
    if (const GameObject* original = dusmanOlme.Get()) {
        corpse = &GetEngine().Instantiate(*original, GetTransform().Position(), GetTransform().Rotation());
    }
    // A target still leaves its corpse, but undressed and with no timed removal.
    if (!hedef) {
        if (dAI) {
            dAI->SiperBosalt();
        }
        if (corpse) {
            DressCorpse(*corpse);
        }
    }
    PayReward();
    GetEngine().Destroy(Owner());
}

void DusmanCan::DressCorpse(GameObject& corpse) {
    SkinGiydir* skin = corpse.GetComponent<SkinGiydir>();
    if (!skin) {
        return;  // an undressed corpse stays for the rest of the scene
    }
    if (DusmanGenel* looks = dGenel.Get()) {
        skin->_bas = looks->_bas;
        skin->_beden = looks->_beden;
        skin->_bacak = looks->_bacak;
        skin->_onCanta = looks->_onCanta;
        skin->_arkaCanta = looks->_arkaCanta;
    }
    // Scheduled before the sound checks, so a corpse without a cry is removed as well.
    GetEngine().Destroy(corpse, kCesetOmru);
    if (vuruldumSes.empty()) {
        return;
    }
    // The upper bound is exclusive: three clips give 0, 1 or 2.
    int pick = GetEngine().GetRandom().Range(0, static_cast<int>(vuruldumSes.size()));
    const Ref<AudioClip>& cry = vuruldumSes[static_cast<size_t>(pick)];
    AudioSource* voice = corpse.GetComponent<AudioSource>();
    if (voice && cry) {
        voice->PlayOneShot(cry);
    }
}

void DusmanCan::PayReward() {
    if (ParaKontrol* money = pKontrol.Get()) {
        money->ParaDegis(kOlumParasi);
    }
}

}  // namespace kestrova
