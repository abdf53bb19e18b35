/*
 * Dresses the level's player model once, at start. Six stored numbers pass through `CheckedItem`
 * with the size of their list, `WearOnly` then picks the model to show from each list, and
 * `SetPattern` puts the chosen material on those models.
 */
#include "menus/outfits/KarakterGiysi.h"

#include "menus/outfits/OutfitModels.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/prefs/Prefs.h"

namespace kestrova {

void KarakterGiysi::Reflect(Reflector& r) {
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
}

void KarakterGiysi::Start() {
    Prefs* prefs = GetEngine().GetModule<Prefs>();
    auto read = [&](const char* key, const std::vector<Ref<GameObject>>& models) {
        // Without a Prefs module each list falls back to item 0.
        int stored = prefs ? prefs->GetInt(key) : 0;
        return CheckedItem(stored, models.size(), "KarakterGiysi", key, GetEngine().GetLog());
    };
    _bas = read("kBas", bas);
    _beden = read("kBeden", beden);
    _bacak = read("kBacak", bacak);
    _onCanta = read("kOnCanta", onCanta);
    _arkaCanta = read("kArkaCanta", arkaCanta);
    int pattern = prefs ? prefs->GetInt("kMaterial") : 0;
    _materiaL = CheckedItem(pattern, materiaL.size(), "KarakterGiysi", "kMaterial", GetEngine().GetLog());

    // All five lists are settled before the pattern is looked at, so the clothes are right even
    // when the return below skips the pattern.
    GameObject* worn[] = {WearOnly(arkaCanta, _arkaCanta), WearOnly(onCanta, _onCanta),
                          WearOnly(bacak, _bacak), WearOnly(beden, _beden), WearOnly(bas, _bas)};
    // Also catches an empty `materiaL`, where no index is valid.
    if (_materiaL < 0 || static_cast<size_t>(_materiaL) >= materiaL.size()) {
        return;
    }
    Material* chosen = materiaL[static_cast<size_t>(_materiaL)].Get();
    for (GameObject* model : worn) {
        // A list may yield no worn model, so null entries are skipped.
        if (model) {
            SetPattern(*model, materiaL, chosen);
        }
    }
}

}  // namespace kestrova
