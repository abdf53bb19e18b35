/*
 * Prepares a position marker in Awake from its authored kind and stance. Side positions get their
 * camera focus and arrow placed, while middle ones are only checked for their two look points. The
 * sniper step comes last because it replaces ok1, the arrow, with the scope marker.
 */
#include "player/YerBilgi.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"

namespace kestrova {

void YerBilgi::Reflect(Reflector& r) {
    r.Field("odakOlay", odakOlay);
    r.Field("kameraOdak", kameraOdak);
    r.Field("durmaYerin", durmaYerin);
    r.Field("yerTipin", yerTipin);
    r.Field("yanindaki", yanindaki);
    r.Field("solundaKi", solundaKi);
    r.Field("sagindaKi", sagindaKi);
    r.Field("sniper", sniper);
    r.Field("yerTipii", yerTipii);
    r.Field("durmaTipi", durmaTipi);
    r.Field("ok1", ok1);
}

void YerBilgi::Awake() {
    // yerTipin is derived here, so a value given to it through reflection is overwritten.
    switch (yerTipii) {
        case yerTipi::sag:
            yerTipin = 0;
            YanYerlestir(-1.6f, true);
            break;
        case yerTipi::sol:
            yerTipin = 1;
            YanYerlestir(1.6f, false);
            break;
        case yerTipi::orta:
            yerTipin = 2;
            OrtaDenetle();
            break;
    }
    durmaYerin = durmaTipi == DurmaTipi::comel ? 1 : 0;
    // Run before the switch, this would let YanYerlestir move and turn the scope instead of the
    // arrow.
    if (sniper) {
        SniperHazirla();
    }
}

// Focus behind the shoulder on the open side; the arrow points to the open side too.
void YerBilgi::YanYerlestir(float odakX, bool okuCevir) {
    // odakOlay protects the focus object only; the arrow is placed either way.
    if (!odakOlay && kameraOdak) {
        kameraOdak->GetTransform().SetLocalPosition({odakX, -0.5f, 0.6f});
    }
    if (!ok1) {
        return;
    }
    Transform& ok = ok1->GetTransform();
    // The half turn is added to the authored rotation, about the arrow's own forward axis, so a
    // second call would turn it back. The other side discards the authored rotation.
    ok.SetLocalRotation(okuCevir ? ok.LocalRotation() * Quat::AngleAxis(180, Vec3::Forward())
                                 : Quat::Identity());
    ok.SetLocalPosition({0, 0.25f, 0});
}

void YerBilgi::SniperHazirla() {
    if (ok1) {
        ok1->SetActive(false);
    }
    Transform* durbun = GetTransform().Find("DÜRBÜN");
    if (!durbun) {
        GetEngine().GetLog().Error("sniper position \"" + Owner().Name() + "\" has no child \"DÜRBÜN\"");
        // Cleared so that readers of ok1 do not take the hidden arrow for the scope.
        ok1 = nullptr;
        return;
    }
    ok1 = durbun->Owner();
    ok1->SetActive(true);
}

// The character looks left and right from a middle position through these two points.
void YerBilgi::OrtaDenetle() {
    // Only reports: each missing child gets its own message and the position stays in use.
    for (const char* child : {"KameraOdagiSol", "KameraOdagiSag"}) {
        if (!GetTransform().Find(child)) {
            GetEngine().GetLog().Error("middle position \"" + Owner().Name() + "\" has no child \"" + child +
                                       "\"; its look side cannot change the camera focus");
        }
    }
}

}  // namespace kestrova
