/*
 * Gives a soldier one weapon out of its list and passes what the AI needs to fire it. Start draws
 * an index and SilahBelirle does the rest, also when called by name through reflection.
 * CheckWeapon resolves the model's record and muzzles into local pointers, and once it succeeds
 * the visible model, this component's fields and the AI are updated in that order.
 */
#include "enemies/DusmanSilahBelirle.h"

#include "enemies/DusmanAI.h"
#include "enemies/ModelSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "state/SilahOzellik.h"

namespace kestrova {

void DusmanSilahBelirle::Reflect(Reflector& r) {
    r.Field("silahlar", silahlar);
    r.Field("silahOzellik", silahOzellik);
    r.Field("seciliSilah", seciliSilah);
    r.Field("silahUcu", silahUcu);
    r.Field("silahUcu2", silahUcu2);
    r.Field("silahUcu3", silahUcu3);
    r.Field("dAI", dAI);
    r.Method("SilahBelirle", &DusmanSilahBelirle::SilahBelirle);
}

void DusmanSilahBelirle::Start() {
    if (silahlar.empty()) {
        Fail("silahlar is empty, so the soldier carries no weapon");
        return;
    }
    // The size is the bound that is not drawn itself: three models give 0, 1 or 2.
    SilahBelirle(GetEngine().GetRandom().Range(0, static_cast<int>(silahlar.size())));
}

void DusmanSilahBelirle::SilahBelirle(int a) {
    SilahOzellik* record = nullptr;
    Transform* muzzle = nullptr;
    Transform* muzzle2 = nullptr;
    Transform* muzzle3 = nullptr;
    if (!CheckWeapon(a, record, muzzle, muzzle2, muzzle3)) {
        return;
    }
    // CheckWeapon has already proved the index and the model, so the result is not null here.
    GameObject* model = ShowOnlyModel(silahlar, a);
    silahOzellik = record;
    seciliSilah = model;
    silahUcu = muzzle;
    // For a weapon with one muzzle these two are null, which clears what an earlier shotgun left.
    silahUcu2 = muzzle2;
    silahUcu3 = muzzle3;

    // The search runs once; later calls reuse the AI that was found or that the scene set.
    if (!dAI) {
        dAI = Owner().GetComponentInParent<DusmanAI>();
    }
    DusmanAI* ai = dAI.Get();
    // The model is already shown and the fields are set by now, so only the hand-over is skipped.
    if (!ai) {
        Fail("no DusmanAI on the soldier (dAI), so nobody fires the weapon");
        return;
    }
    // Other types leave the AI's second and third muzzles as they were.
    if (record->tipi == kTipiPompali) {
        ai->kursunYeri2 = muzzle2;
        ai->kursunYeri3 = muzzle3;
    }
    ai->kursunYeri = muzzle;
    ai->silahTuru = static_cast<float>(record->tipi);
    ai->fireRate = record->fireRate;
}

// Checks everything before changing anything, so bad content leaves the soldier as it was.
bool DusmanSilahBelirle::CheckWeapon(int a, SilahOzellik*& record, Transform*& muzzle, Transform*& muzzle2,
                                     Transform*& muzzle3) const {
    if (a < 0 || static_cast<size_t>(a) >= silahlar.size()) {
        Fail("weapon number " + std::to_string(a) + " is outside silahlar (" +
             std::to_string(silahlar.size()) + " models)");
        return false;
    }
    GameObject* model = silahlar[static_cast<size_t>(a)].Get();
    if (!model) {
        Fail("silahlar[" + std::to_string(a) + "] is none");
        return false;
    }
    record = model->GetComponent<SilahOzellik>();
    if (!record) {
        Fail("weapon model \"" + model->Name() + "\" has no SilahOzellik");
        return false;
    }
    muzzle = FindMuzzle(*model, "SilahUcu");
    // All three muzzles are looked up before the result is decided, so each missing one gets its
    // own log line.
    if (record->tipi == kTipiPompali) {
        muzzle2 = FindMuzzle(*model, "SilahUcu2");
        muzzle3 = FindMuzzle(*model, "SilahUcu3");
        return muzzle && muzzle2 && muzzle3;
    }
    return muzzle != nullptr;
}

Transform* DusmanSilahBelirle::FindMuzzle(GameObject& model, const char* name) const {
    if (Transform* muzzle = model.GetTransform().Find(name)) {
        return muzzle;
    }
    Fail("weapon model \"" + model.Name() + "\" has no child \"" + name + "\"");
    return nullptr;
}

void DusmanSilahBelirle::Fail(const std::string& why) const {
    GetEngine().GetLog().Error("DusmanSilahBelirle on \"" + Owner().Name() + "\": " + why);
}

}  // namespace kestrova
